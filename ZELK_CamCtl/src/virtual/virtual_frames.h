// Sample bytes of a virtual camera: its frame source scaled to the negotiated
// size and encoded once per image as real MJPG or YUY2 samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "virtual_manifest.h"

namespace zelk::camctl {

using SampleBytes = std::vector<uint8_t>;

// The source images of a device in delivery order: a solid colour, an image
// file, or the image files of a folder sorted by name. Empty when none loads.
std::vector<cv::Mat> loadSourceImages(const VirtualDevice& device);

// JPEG of a B, G, R image (4:2:0, the device's quality); empty on failure.
SampleBytes encodeJpeg(const cv::Mat& bgr, int quality);

// Packed YUY2 (Y0 U Y1 V) of a B, G, R image of even or odd width.
SampleBytes encodeYuy2(const cv::Mat& bgr);

// The prepared samples of one stream: per image the good sample and, when the
// device's faults ask for them, its damaged, cut and other-size variants.
struct PreparedImage {
    SampleBytes good, corrupt, truncated, wrongSize;
};

// One image at the negotiated size as the samples of a stream.
PreparedImage prepareSample(const cv::Mat& image, const VirtualDevice& device, Subtype subtype,
                            int32_t width, int32_t height);

// The image of a file; mid grey, as a camera without a usable source shows,
// when it does not load.
cv::Mat loadImageOrGrey(const std::string& path);

std::vector<PreparedImage> prepareSamples(const VirtualDevice& device, Subtype subtype,
                                          int32_t width, int32_t height);

}  // namespace zelk::camctl
