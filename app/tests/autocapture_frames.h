// Synthetic camera frames for the hands-free capture tests: an open book on a
// dark desk, a hand crossing it, sensor noise and a change of light.
#pragma once

#include <QImage>

#include <vector>

namespace autocapture_frames {

// What one frame shows.
struct Shot {
    int spread = -1;       // which spread of the book lies there; -1: empty desk
    double bookShift = 0;  // the book moved right by this many pixels
    int handX = -1;        // centre of the hand; -1: no hand
    bool outlineFound = false;
    // Sensor noise (on every frame, seeded by the frame number) and light:
    // each channel becomes level × gain + offset.
    double gain = 1.0;
    double offset = 0.0;

    bool sameScene(const Shot& other) const {
        return spread == other.spread && bookShift == other.bookShift && handX == other.handX;
    }
};

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The frame of a shot: kWidth × kHeight RGB888; noiseSeed picks the noise.
QImage drawShot(const Shot& shot, unsigned noiseSeed);

// A timeline of shots at a frame interval, built step by step.
class Timeline {
public:
    explicit Timeline(int frameMs) : frameMs_(frameMs) {}

    // The spread (or the empty desk) at rest for ms, with the outline found
    // when a book is there.
    Timeline& rest(int spread, int ms);
    // A hand sweeps in from the right across the book and out again; the
    // spread under it changes to `to` halfway (a page turn), or stays.
    Timeline& turn(int to);
    // The hand moves in and out again without touching the book.
    Timeline& handPasses();
    // The book slides right by `pixels`, `step` pixels a frame.
    Timeline& slide(double pixels, double step = 1.0);
    // Light: from now on every shot gets this gain and offset ramp, from the
    // current values to these over the next `ms`.
    Timeline& lightRamp(double gain, double offset, int ms);
    // The outline is reported missing for the shots added from now on.
    Timeline& outline(bool found);

    const std::vector<Shot>& shots() const { return shots_; }
    int frameMs() const { return frameMs_; }

private:
    void add(Shot shot);
    Shot last() const;

    int frameMs_;
    std::vector<Shot> shots_;
    bool outlineFound_ = true;
    double gainFrom_ = 1.0, gainTo_ = 1.0, offsetFrom_ = 0.0, offsetTo_ = 0.0;
    int rampFrames_ = 0, rampDone_ = 0;
};

}  // namespace autocapture_frames
