// Source loading, scaling and MJPG/YUY2 encoding for virtual cameras.
#include "virtual_frames.h"

#include <dirent.h>

#include <algorithm>

#include <turbojpeg.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace zelk::camctl {
namespace {

// Judges by the text after the last dot, in any case: "a.b.PNG" passes, a name without a dot does
// not.
bool isImageFile(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold in non-ASCII names.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "bmp" || ext == "pgm" ||
           ext == "ppm" || ext == "tif" || ext == "tiff";
}

// Returns an empty list both for a path that cannot be opened as a folder and for a folder without
// images; loadSourceImages then tries the path as a single file.
std::vector<std::string> imageFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return files;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.' || !isImageFile(name)) continue;
        files.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    // readdir gives no fixed order. The sort makes delivery repeatable, but it compares bytes, so
    // "img10.png" comes before "img2.png".
    std::sort(files.begin(), files.end());
    return files;
}

cv::Mat scaled(const cv::Mat& image, int32_t width, int32_t height) {
    // At the right size the result shares its pixels with the input, so callers must not write
    // into it.
    if (image.cols == width && image.rows == height) return image;
    cv::Mat out;
    // Area averaging is used only if both sides shrink: 1920x1080 to 640x480 does, 640x480 to
    // 1280x240 is linear.
    const bool shrinking = width < image.cols && height < image.rows;
    cv::resize(image, out, cv::Size(width, height), 0, 0,
               shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    return out;
}

}  // namespace

// Returns at least one image. A colour wins over a source, and the flat 8x8 tiles made here reach
// full size only in prepareSample.
std::vector<cv::Mat> loadSourceImages(const VirtualDevice& device) {
    std::vector<cv::Mat> images;
    if (device.hasColour) {
        images.emplace_back(8, 8, CV_8UC3,
                            cv::Scalar(device.colour[0], device.colour[1], device.colour[2]));
        return images;
    }
    std::vector<std::string> files = imageFilesIn(device.source);
    if (files.empty() && !device.source.empty()) files.push_back(device.source);
    for (const std::string& f : files) {
        cv::Mat m = cv::imread(f, cv::IMREAD_COLOR);
        if (!m.empty()) images.push_back(m);
    }
    if (images.empty()) {
        // Without a usable source the camera shows mid grey, as a lens cap would not.
        images.emplace_back(8, 8, CV_8UC3, cv::Scalar(128, 128, 128));
    }
    return images;
}

SampleBytes encodeJpeg(const cv::Mat& bgr, int quality) {
    SampleBytes out;
    // The encoder is told the pixels are TJPF_BGR, three bytes each, so another layout would be
    // misread.
    if (bgr.empty() || bgr.type() != CV_8UC3) return out;
    tjhandle h = tjInitCompress();
    if (h == nullptr) return out;
    // The pitch of 0 passed below means rows without gaps, so an image with gaps is copied first.
    const cv::Mat packed = bgr.isContinuous() ? bgr : bgr.clone();
    // A null pointer makes TurboJPEG allocate the buffer itself, which is why it must go back
    // through tjFree. The bytes are copied out before that.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(h, packed.data, packed.cols, 0, packed.rows, TJPF_BGR, &jpeg, &size, TJSAMP_420,
                    quality, TJFLAG_FASTDCT) == 0) {
        out.assign(jpeg, jpeg + size);
    }
    tjFree(jpeg);
    tjDestroy(h);
    return out;
}

// Each pair of pixels becomes four bytes, with its own luma per pixel and the mean colour
// difference of both. Luma uses the full 0 to 255 range. Two pure blue pixels (255, 0, 0) have
// luma 29.07, so U is 225.93 * 0.564 + 128, clamped to 255, V is 107, and the bytes are 29 255 29
// 107.
SampleBytes encodeYuy2(const cv::Mat& bgr) {
    SampleBytes out(static_cast<size_t>(bgr.cols) * bgr.rows * 2);
    size_t at = 0;
    const auto luma = [](const uint8_t* p) { return 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2]; };
    const auto byte = [](double v) {
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    // Pixels are paired in raster order, as a packed frame pairs them.
    const cv::Mat packed = bgr.isContinuous() ? bgr : bgr.clone();
    const int64_t pixels = static_cast<int64_t>(packed.cols) * packed.rows;
    const uint8_t* p = packed.data;
    for (int64_t i = 0; i < pixels; i += 2) {
        const uint8_t* a = p + i * 3;
        // With an odd number of pixels the last one is paired with itself, so nothing is read past
        // the image.
        const uint8_t* b = i + 1 < pixels ? a + 3 : a;
        const double ya = luma(a), yb = luma(b);
        const double u = ((a[0] - ya) + (b[0] - yb)) / 2 * 0.564 + 128;
        const double v = ((a[2] - ya) + (b[2] - yb)) / 2 * 0.713 + 128;
        out[at++] = byte(ya);
        out[at++] = byte(u);
        // The size checks matter for that last pixel: a 3x3 frame has 18 bytes, and the fifth pair
        // writes only Y and U into the last two.
        if (at < out.size()) out[at++] = byte(yb);
        if (at < out.size()) out[at++] = byte(v);
    }
    return out;
}

// The fault variants exist only for MJPG and stay empty unless their fault count is above 0.
PreparedImage prepareSample(const cv::Mat& image, const VirtualDevice& device, Subtype subtype,
                            int32_t width, int32_t height) {
    const cv::Mat frame = scaled(image, width, height);
    PreparedImage p;
    if (subtype == Subtype::YUY2) {
        p.good = encodeYuy2(frame);
    } else if (subtype == Subtype::MJPG) {
        p.good = encodeJpeg(frame, device.jpegQuality);
        if (device.faults.corruptJpegEvery > 0 && p.good.size() > 4) {
            // Keep the start-of-image marker, scramble the rest.
            p.corrupt = p.good;
            for (size_t i = 2; i < p.corrupt.size(); ++i) p.corrupt[i] ^= 0x5A;
        }
        if (device.faults.truncatedJpegEvery > 0) {
            // The first half of the good JPEG, rounded down: 1001 bytes become 500.
            p.truncated.assign(p.good.begin(), p.good.begin() + p.good.size() / 2);
        }
        if (device.faults.wrongSizeJpegEvery > 0) {
            // Encoded from the source image at half size plus one, for example 321x241 for a
            // 640x480 stream.
            p.wrongSize =
                encodeJpeg(scaled(image, width / 2 + 1, height / 2 + 1), device.jpegQuality);
        }
    } else {
        // Uncompressed 24-bit bottom-up bitmap, rows padded to 4 bytes.
        const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        // A width of 641 needs 1923 bytes a row and gets 1924; the padding stays zero.
        p.good.assign(stride * height, 0);
        for (int r = 0; r < height; ++r) {
            std::copy(frame.ptr(r), frame.ptr(r) + width * 3,
                      p.good.data() + stride * (height - 1 - r));
        }
    }
    return p;
}

// Both outcomes are 8-bit B, G, R images, the type encodeJpeg insists on.
cv::Mat loadImageOrGrey(const std::string& path) {
    cv::Mat image = cv::imread(path, cv::IMREAD_COLOR);
    if (image.empty()) image = cv::Mat(8, 8, CV_8UC3, cv::Scalar(128, 128, 128));
    return image;
}

// The result keeps the order of the source images and has at least one entry. All encoded samples
// are held in memory together.
std::vector<PreparedImage> prepareSamples(const VirtualDevice& device, Subtype subtype,
                                          int32_t width, int32_t height) {
    std::vector<PreparedImage> prepared;
    for (const cv::Mat& image : loadSourceImages(device)) {
        prepared.push_back(prepareSample(image, device, subtype, width, height));
    }
    return prepared;
}

}  // namespace zelk::camctl
