// Decides from a stream of camera frames when a newly laid page has come to
// rest and should be captured, once.
#pragma once

#include <QImage>
#include <QtGlobal>

#include "GreyThumbnail.h"

// What the operator is shown.
enum class AutoCaptureState {
    Waiting,   // nothing to take: no document or book in view, or no change yet
    Settling,  // a change was seen; the picture must hold still (progress 0..1)
    Captured,  // the picture in view has been taken; waiting for the next change
};

// Deterministic: frames come with the caller's timestamps and nothing reads a
// clock, so a recorded or synthetic sequence always gives the same captures.
//
// The states:
//   waiting for a change: motion between two frames, or a picture at rest
//       that differs from the last captured one (also the first page after a
//       start, when nothing was captured yet);
//   settling: each frame is compared with the one before and with the first
//       frame of the still period; a change in either restarts the period.
//       The capture is reported on the first frame at which the picture has
//       been still for the settle time and the outline is found;
//   then waiting for the next change. A change that ends in the picture that
//       was captured last (a hand passing over the page) takes nothing.
// Stillness and sameness both mean "less than kChangedShare of the thumbnail
// changed" (see changedShare): a hand, a turning page or a sheet being laid
// down change several percent of the thumbnail, a book shifted by one and a
// half thumbnail pixels more than 1 %, while sensor noise and a change of
// light over the whole scene stay below an eighth of a percent. The margin below the
// threshold leaves room for small motion that is no change of the page,
// such as fingertips holding the page edges. Comparing with the first still
// frame as well catches motion too slow to show between two frames.
class StillnessWatcher {
public:
    static constexpr int kDefaultSettleMs = 700;
    // Half a percent of the thumbnail: about 400 of its 320 × 240 pixels, a
    // patch of 200 × 200 camera pixels at 3264 × 2448.
    static constexpr double kChangedShare = 0.005;

    struct Step {
        AutoCaptureState state = AutoCaptureState::Waiting;
        double progress = 0.0;  // of the settle time, while settling
        bool capture = false;   // true on exactly one frame per page
    };

    explicit StillnessWatcher(int settleMs = kDefaultSettleMs);

    void setSettleMs(int ms);
    int settleMs() const { return settleMs_; }

    // One frame shown at timestampMs (the caller's clock, non-decreasing);
    // outlineFound: the document or book outline is currently found.
    Step feed(const QImage& frame, qint64 timestampMs, bool outlineFound);
    Step feed(GreyThumbnail thumbnail, qint64 timestampMs, bool outlineFound);

    // Back to the start: nothing seen, nothing captured.
    void reset();

    AutoCaptureState state() const { return step_.state; }
    double progress() const { return step_.progress; }
    // The changed share between the last two frames (1 for the first frame).
    double lastMotion() const { return lastMotion_; }

private:
    bool differsFromTaken(const GreyThumbnail& thumbnail) const;

    int settleMs_;
    GreyThumbnail previous_;
    qint64 previousMs_ = 0;
    GreyThumbnail anchor_;  // first frame of the current still period
    bool still_ = false;
    qint64 stillSinceMs_ = 0;
    bool changePending_ = false;
    GreyThumbnail taken_;  // the picture captured last
    double lastMotion_ = 1.0;
    Step step_;
};
