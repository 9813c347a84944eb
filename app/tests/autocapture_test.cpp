// The hands-free capture watcher: its grey thumbnail against a plain
// evaluation, the frame difference under noise and light changes, and the
// captures it reports for synthetic frame sequences with explicit times.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <string>
#include <vector>

#include "FrameDifference.h"
#include "GreyThumbnail.h"
#include "StillnessWatcher.h"
#include "autocapture_frames.h"

namespace {

using autocapture_frames::Shot;
using autocapture_frames::Timeline;

// The thumbnail pixel as its comment defines it, read with QImage::pixel.
int plainThumbnailPixel(const QImage& frame, int step, int x, int y) {
    const int taps[2] = {step / 4, (3 * step) / 4};
    int r = 0, g = 0, b = 0;
    for (int ty : taps) {
        for (int tx : taps) {
            const QRgb c = frame.pixel(x * step + tx, y * step + ty);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    }
    return (77 * r + 150 * g + 29 * b + 512) >> 10;
}

QImage patternFrame(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x ^ y) & 255));
        }
    }
    return image;
}

TEST(GreyThumbnailTest, MatchesAPlainEvaluationInEveryFrameFormat) {
    struct Row {
        int width, height, targetWidth;
        int expectedWidth, expectedHeight;
    };
    const Row rows[] = {
        {3264 / 4, 2448 / 4, 320, 408, 306},  // step 2
        {1603, 1201, 320, 320, 240},          // step 5, ragged rest left out
        {641, 483, 320, 320, 241},            // rows not a multiple of 4 bytes
        {319, 7, 320, 319, 7},                // narrower than the target: step 1
        {1, 1, 320, 1, 1},
        {999, 999, 100, 111, 111},  // step 9
    };
    for (const Row& row : rows) {
        const QImage rgb888 = patternFrame(row.width, row.height);
        for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32,
                                            QImage::Format_ARGB32, QImage::Format_RGB16}) {
            SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " format " +
                         std::to_string(int(format)));
            const QImage frame = rgb888.convertToFormat(format);
            const GreyThumbnail thumbnail = makeGreyThumbnail(frame, row.targetWidth);
            ASSERT_EQ(thumbnail.width, row.expectedWidth);
            ASSERT_EQ(thumbnail.height, row.expectedHeight);
            ASSERT_EQ(thumbnail.pixels.size(),
                      size_t(row.expectedWidth) * size_t(row.expectedHeight));
            // RGB16 loses bits on the way in; the reference reads the same
            // converted pixels.
            const QImage reference = format == QImage::Format_RGB16
                                         ? frame.convertToFormat(QImage::Format_RGB888)
                                         : rgb888;
            const int step = std::max(1, row.width / row.targetWidth);
            int mismatches = 0;
            for (int y = 0; y < thumbnail.height; ++y) {
                for (int x = 0; x < thumbnail.width; ++x) {
                    mismatches += thumbnail.at(x, y) != plainThumbnailPixel(reference, step, x, y);
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
    EXPECT_TRUE(makeGreyThumbnail(QImage()).isNull());
}

GreyThumbnail thumbnailOf(const Shot& shot, unsigned seed) {
    return makeGreyThumbnail(autocapture_frames::drawShot(shot, seed));
}

// Two frames of the same scene with their own noise and a light change
// between them count as unchanged; a hand or a different spread does not.
TEST(FrameDifferenceTest, NoiseAndLightAreNoChangeAHandOrAnotherPageIs) {
    Shot page;
    page.spread = 3;
    struct Row {
        const char* name;
        std::function<void(Shot&)> change;
        bool changed;
    };
    const std::vector<Row> rows = {
        {"noise alone", [](Shot&) {}, false},
        {"whole scene 15 levels brighter", [](Shot& s) { s.offset = 15; }, false},
        {"whole scene 20 levels darker", [](Shot& s) { s.offset = -20; }, false},
        {"exposure 2 % lower", [](Shot& s) { s.gain = 0.98; }, false},
        {"hand over the book", [](Shot& s) { s.handX = 500; }, true},
        {"hand and a light change", [](Shot& s) { s.handX = 500, s.offset = 15; }, true},
        {"next spread", [](Shot& s) { s.spread = 4; }, true},
        {"book moved by 3 px", [](Shot& s) { s.bookShift = 3; }, true},
        {"book gone", [](Shot& s) { s.spread = -1; }, true},
    };
    const GreyThumbnail before = thumbnailOf(page, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shot after = page;
        row.change(after);
        const double share = changedShare(before, thumbnailOf(after, 2));
        if (row.changed) {
            EXPECT_GE(share, 2 * StillnessWatcher::kChangedShare);
        } else {
            EXPECT_LT(share, StillnessWatcher::kChangedShare / 4);
        }
    }
    // Different sizes cannot be compared: all changed.
    EXPECT_EQ(changedShare(before, makeGreyThumbnail(QImage(100, 100, QImage::Format_RGB888))),
              1.0);
}

struct Capture {
    size_t frame;
    qint64 ms;
};

struct WatchedRun {
    std::vector<Capture> captures;
    std::vector<StillnessWatcher::Step> steps;
    std::vector<double> motion;
};

WatchedRun feed(const Timeline& timeline, int settleMs = StillnessWatcher::kDefaultSettleMs) {
    StillnessWatcher watcher(settleMs);
    WatchedRun run;
    const std::vector<Shot>& shots = timeline.shots();
    for (size_t i = 0; i < shots.size(); ++i) {
        const qint64 ms = qint64(i) * timeline.frameMs();
        const StillnessWatcher::Step step = watcher.feed(
            autocapture_frames::drawShot(shots[i], unsigned(i)), ms, shots[i].outlineFound);
        if (step.capture) run.captures.push_back({i, ms});
        run.steps.push_back(step);
        run.motion.push_back(watcher.lastMotion());
    }
    return run;
}

// The first frame of the run of frames that show the same scene as frame i:
// where the picture came to rest.
size_t restStart(const std::vector<Shot>& shots, size_t i) {
    while (i > 0 && shots[i - 1].sameScene(shots[i])) --i;
    return i;
}

// Each row: a sequence of shots at 15 frames a second, and the spreads that
// must be captured, in order. Every capture must be made on a frame of a
// book at rest with its outline found, without a hand, at least the settle
// time and at most the settle time plus one frame after the rest began.
TEST(StillnessWatcherTest, CapturesEachNewPageOnceAtRest) {
    constexpr int kFrameMs = 67;
    struct Row {
        const char* name;
        std::function<void(Timeline&)> build;
        std::vector<int> spreads;
    };
    const std::vector<Row> rows = {
        {"twelve page turns with a hand",
         [](Timeline& t) {
             t.rest(-1, 600);
             for (int spread = 0; spread < 12; ++spread) t.turn(spread).rest(spread, 1500);
         },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"one spread resting 20 s",
         [](Timeline& t) { t.rest(-1, 500).turn(0).rest(0, 20000); },
         {0}},
        {"book already there at the start", [](Timeline& t) { t.rest(5, 3000); }, {5}},
        {"the same spread again after another",
         [](Timeline& t) { t.rest(0, 1500).turn(1).rest(1, 1500).turn(0).rest(0, 1500); },
         {0, 1, 0}},
        {"empty desk, a hand passing over it",
         [](Timeline& t) { t.rest(-1, 5000).handPasses().rest(-1, 5000); },
         {}},
        {"a hand passing over a resting page takes it no second time",
         [](Timeline& t) { t.rest(2, 1500).handPasses().rest(2, 3000); },
         {2}},
        {"motion during settling restarts it",
         [](Timeline& t) { t.rest(0, 400).handPasses().rest(0, 300).handPasses().rest(0, 1500); },
         {0}},
        {"a book pushed slowly, one pixel a frame, is taken when it stops",
         [](Timeline& t) { t.rest(-1, 500).turn(4).slide(60).rest(4, 1500); },
         {4}},
        {"a book creeping a tenth of a pixel a frame is taken when it stops",
         [](Timeline& t) { t.rest(-1, 500).turn(4).slide(12, 0.1).rest(4, 1500); },
         {4}},
        {"a book moved after its capture is taken again where it stops",
         [](Timeline& t) { t.rest(4, 1500).slide(40).rest(4, 1500); },
         {4, 4}},
        {"a page turn in a slow light change",
         [](Timeline& t) {
             t.lightRamp(0.9, 20, 8000).rest(0, 2000).turn(1).rest(1, 2000).turn(2).rest(2, 4000);
         },
         {0, 1, 2}},
        {"no outline, no capture; found later, taken at once",
         [](Timeline& t) {
             t.outline(false).rest(-1, 500).turn(0).rest(0, 2000).outline(true).rest(0, 1000);
         },
         {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Timeline timeline(kFrameMs);
        row.build(timeline);
        const WatchedRun run = feed(timeline);
        const std::vector<Shot>& shots = timeline.shots();

        std::vector<int> spreads;
        for (const Capture& c : run.captures) spreads.push_back(shots[c.frame].spread);
        EXPECT_EQ(spreads, row.spreads);

        for (const Capture& c : run.captures) {
            SCOPED_TRACE("capture on frame " + std::to_string(c.frame));
            const Shot& shot = shots[c.frame];
            EXPECT_EQ(shot.handX, -1);
            EXPECT_TRUE(shot.outlineFound);
            const size_t rest = restStart(shots, c.frame);
            EXPECT_GE(c.ms - qint64(rest) * kFrameMs, StillnessWatcher::kDefaultSettleMs);
            // Made as soon as allowed: at the settle time after the rest
            // began, or on the first frame with the outline after that.
            const bool outlineLate = c.frame > 0 && !shots[c.frame - 1].outlineFound;
            if (!outlineLate) {
                EXPECT_LE(c.ms - qint64(rest) * kFrameMs,
                          StillnessWatcher::kDefaultSettleMs + kFrameMs);
            }
        }
    }
}

// At rest under noise and a light change of 30 levels over 20 s, no frame
// shows motion and the state stays "captured" after the one capture.
TEST(StillnessWatcherTest, NoiseAndSlowLightDriftAtRestAreNoMotion) {
    Timeline timeline(67);
    timeline.rest(7, 1000).lightRamp(0.92, 30, 20000).rest(7, 20000);
    const WatchedRun run = feed(timeline);
    ASSERT_EQ(run.captures.size(), 1u);
    for (size_t i = 1; i < run.motion.size(); ++i) {
        ASSERT_LT(run.motion[i], StillnessWatcher::kChangedShare) << "frame " << i;
    }
    for (size_t i = run.captures[0].frame; i < run.steps.size(); ++i) {
        ASSERT_EQ(run.steps[i].state, AutoCaptureState::Captured) << "frame " << i;
    }
}

// The states the operator sees: waiting on the empty desk, settling while
// the hand moves and the page comes to rest (progress rising to 1), captured
// once taken.
TEST(StillnessWatcherTest, StatesAndProgressForTheFeedback) {
    Timeline timeline(50);
    timeline.rest(-1, 500).turn(0).rest(0, 1500);
    const WatchedRun run = feed(timeline, 500);
    const std::vector<Shot>& shots = timeline.shots();
    ASSERT_EQ(run.captures.size(), 1u);
    double lastProgress = -1.0;
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const StillnessWatcher::Step& step = run.steps[i];
        if (shots[i].spread < 0) {
            EXPECT_EQ(step.state, AutoCaptureState::Waiting);
        } else if (i < run.captures[0].frame) {
            EXPECT_EQ(step.state, AutoCaptureState::Settling);
            if (shots[i].handX >= 0) {
                EXPECT_EQ(step.progress, 0.0);
            } else {
                EXPECT_GT(step.progress, lastProgress);
                EXPECT_LT(step.progress, 1.0);
                lastProgress = step.progress;
            }
        } else {
            EXPECT_EQ(step.state, AutoCaptureState::Captured);
        }
    }
    EXPECT_GT(lastProgress, 0.8);
}

// A settle time set later applies from the next frame; reset forgets the
// page taken, so it is taken again.
TEST(StillnessWatcherTest, SettleTimeAndReset) {
    Shot page;
    page.spread = 1;
    page.outlineFound = true;
    StillnessWatcher watcher;
    watcher.setSettleMs(1000);
    std::vector<qint64> captures;
    for (qint64 ms = 0; ms <= 3000; ms += 100) {
        if (ms == 2000) watcher.reset();
        if (watcher.feed(autocapture_frames::drawShot(page, unsigned(ms)), ms, true).capture)
            captures.push_back(ms);
    }
    EXPECT_EQ(captures, (std::vector<qint64>{1000, 3000}));
}

}  // namespace
