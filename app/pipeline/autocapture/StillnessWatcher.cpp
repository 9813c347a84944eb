// The stillness watcher's state machine.
#include "StillnessWatcher.h"

#include <algorithm>
#include <utility>

#include "FrameDifference.h"

StillnessWatcher::StillnessWatcher(int settleMs) : settleMs_(std::max(0, settleMs)) {}

void StillnessWatcher::setSettleMs(int ms) {
    settleMs_ = std::max(0, ms);
}

void StillnessWatcher::reset() {
    *this = StillnessWatcher(settleMs_);
}

bool StillnessWatcher::differsFromTaken(const GreyThumbnail& thumbnail) const {
    return taken_.isNull() || changedShare(thumbnail, taken_) >= kChangedShare;
}

StillnessWatcher::Step StillnessWatcher::feed(const QImage& frame, qint64 timestampMs,
                                              bool outlineFound) {
    return feed(makeGreyThumbnail(frame), timestampMs, outlineFound);
}

StillnessWatcher::Step StillnessWatcher::feed(GreyThumbnail thumbnail, qint64 timestampMs,
                                              bool outlineFound) {
    lastMotion_ = changedShare(previous_, thumbnail);
    const bool moving = lastMotion_ >= kChangedShare;
    if (moving) {
        // Any motion is a change. A first frame counts as motion: there is
        // nothing yet to be still against.
        still_ = false;
        changePending_ = true;
    } else if (!still_) {
        // The picture has been at rest since the frame before.
        still_ = true;
        stillSinceMs_ = previousMs_;
        anchor_ = previous_;
    } else if (!changePending_) {
        // Nothing to settle: the reference of a later still period is the
        // picture of now, whatever the light did meanwhile.
        anchor_ = thumbnail;
    } else if (changedShare(anchor_, thumbnail) >= kChangedShare) {
        // Crept away from where it came to rest: the still period starts
        // again.
        stillSinceMs_ = timestampMs;
        anchor_ = thumbnail;
    }

    if (still_ && !changePending_) {
        if (differsFromTaken(thumbnail)) {
            // Changed without motion to speak of (it crept, or the light
            // turned): it must hold still from now on.
            changePending_ = true;
            stillSinceMs_ = timestampMs;
            anchor_ = thumbnail;
        } else {
            // The captured page at rest: follow slow light changes so that
            // minutes later it still reads as the same page.
            taken_ = thumbnail;
        }
    }

    Step step;
    if (!changePending_) {
        step.state = taken_.isNull() ? AutoCaptureState::Waiting : AutoCaptureState::Captured;
    } else if (!outlineFound) {
        step.state = AutoCaptureState::Waiting;
    } else if (!still_) {
        step.state = AutoCaptureState::Settling;
    } else {
        const qint64 restMs = std::max<qint64>(0, timestampMs - stillSinceMs_);
        if (restMs < settleMs_) {
            step.state = AutoCaptureState::Settling;
            step.progress = double(restMs) / double(settleMs_);
        } else if (!differsFromTaken(thumbnail)) {
            // Back to the page that was taken last: nothing new.
            changePending_ = false;
            step.state = AutoCaptureState::Captured;
        } else {
            changePending_ = false;
            taken_ = thumbnail;
            step.state = AutoCaptureState::Captured;
            step.capture = true;
        }
    }
    if (step.state == AutoCaptureState::Captured) step.progress = 1.0;

    previous_ = std::move(thumbnail);
    previousMs_ = timestampMs;
    step_ = step;
    return step;
}
