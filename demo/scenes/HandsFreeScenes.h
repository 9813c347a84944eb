// The hands-free demos as sequences of camera frames: an open book whose pages
// a hand turns, and sheets laid one after another on a pile. Each page rests
// for seconds; between two pages a few motion frames (the hand, the turning
// page or the sliding sheet) are shown briefly. The same size always gives
// the same frames.
#pragma once

#include <functional>

#include <opencv2/core.hpp>

namespace vellora::scenes {

struct SequenceFrame {
    cv::Mat image;         // BGR, 8 bits, the asked size
    double seconds = 0;    // how long the camera shows it
    bool resting = false;  // a page at rest, what a capture should take
};

// Called with each frame in order; false stops the drawing (and it returns false).
using FrameSink = std::function<bool(const SequenceFrame&)>;

struct HandsFreeTiming {
    double restSeconds = 3.0;    // each page at rest
    double motionSeconds = 0.2;  // each motion frame
    int motionFrames = 5;        // between two resting pages
    double emptySeconds = 2.0;   // the empty desk before the first sheet
};

// `spreads` resting spreads of one book (the same book, desk and light, other
// pages), and between two of them a hand coming in from the right, turning
// the right page over to the left and leaving again.
bool drawBookTurning(cv::Size size, int spreads, const FrameSink& sink,
                     const HandsFreeTiming& timing = {});

// The empty desk, then `sheets` printed sheets, each slid in from the bottom
// edge by a hand and left at rest on top of the ones before, a little turned.
bool drawSheetPile(cv::Size size, int sheets, const FrameSink& sink,
                   const HandsFreeTiming& timing = {});

// A hand seen from above, flat on the scene: the forearm from `elbow`, the
// palm, four fingers reaching to `tips` and the thumb, with its soft shadow.
// pxPerMm sets its size; skin is B, G, R.
void drawHand(cv::Mat& image, cv::Point2d elbow, cv::Point2d tips, double pxPerMm,
              const cv::Vec3d& skin);

}  // namespace vellora::scenes
