// Frontal faces and eyes with OpenCV's Haar cascades (Debian's opencv-data).
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vellora::vireomix {

// Where a face's eyes are taken to be, in image pixels (the person's right
// eye is on the image's left): placed by the face box, turned by the tilt of
// the eyes the eye cascade found (`found`) when it found a plausible pair.
struct EyePair {
    cv::Point2f left;
    cv::Point2f right;
    bool found = false;
};

struct Face {
    cv::Rect box;
    EyePair eyes;
};

class FaceDetector {
public:
    // Loads the cascades from `folder`; ready() tells whether it worked.
    explicit FaceDetector(const std::string& folder);

    bool ready() const { return ready_; }

    // All frontal faces of an 8-bit grey image, largest first. The picture is
    // searched with a border around it: the cascade misses faces that fill
    // the picture to its edges.
    std::vector<cv::Rect> faces(const cv::Mat& grey);

    // The largest face with its eyes, or nothing.
    std::optional<Face> largestFace(const cv::Mat& grey);

    // The eyes of the face in `box` (see EyePair).
    EyePair eyes(const cv::Mat& grey, const cv::Rect& box);

private:
    bool ready_ = false;
    cv::CascadeClassifier frontal_;
    cv::CascadeClassifier frontalSecond_;
    cv::CascadeClassifier eye_;
    std::mutex mutex_;  // detectMultiScale keeps scratch state per classifier
};

// The cascade folder: $VIREOMIX_CASCADE_DIR when set, else the first of
// OpenCV's installed data folders that holds the frontal-face cascade.
std::string cascadeFolder();

}  // namespace vellora::vireomix
