// Numbered camera frames for the preview measurements: every scene the demo
// camera shows carries its sample number (mod 32) as five black or white
// squares in its top-left corner, so the number of camera samples between
// two shown frames can be read from the frames themselves; and a copy of
// the camera library of its own that counts the frames it hands out.
#pragma once

#include <QImage>
#include <QLibrary>
#include <QRect>
#include <QString>
#include <QStringList>

#include "ZELK_CamCtl.h"

namespace numbered {

constexpr int kBits = 5;
constexpr int kCodes = 1 << kBits;
// The width the squares are drawn at; scenes of another width are scaled
// to it (4:3) first.
constexpr int kSceneWidth = 1632;

// The square of one bit in a frame scale times the scene width across.
QRect codeSquare(int bit, double scale);

// The number drawn into a frame (scaled as a whole, not cropped), or -1
// when a square is unreadable (grey, or not of one shade across its middle).
int sampleCode(const QImage& frame);

// Writes kCodes numbered scenes 00.png .. 31.png into folder, cycling
// through the pictures of sources.
bool writeScenes(const QStringList& sources, const QString& folder);

// Samples advanced from one code to the next (0 when the same).
int samplesBetween(int from, int to);

// What the library copy measured over one stream.
struct LibraryFigures {
    double framesPerSecond = -1;
    double framesPerSample = 0;  // the share of camera samples handed out
    qint64 firstFrameMs = -1;    // from the start to the first frame handed out
};

// A copy of the camera library of its own (a file of its own in a folder,
// so that its state is not shared with the window's copies), whose frame
// callback counts the frames handed out and the camera samples they span.
// Start it only while the window's preview is closed: both would decode
// the same camera's stream.
class LibraryProbe {
public:
    // Copies the main camera's library from programDir into folder and
    // lists the first device's stream formats.
    bool load(const QString& programDir, const QString& folder);
    // Runs the first device in that format for seconds (after it settled).
    LibraryFigures measure(int width, int height, int formatCode, int seconds);

private:
    static constexpr int kMaxModes = 16;
    QLibrary library_;
    decltype(&ZELK_Camctl_StartPreview) start_ = nullptr;
    decltype(&ZELK_Camctl_StopPreview) stop_ = nullptr;
    ResolutionRecord modes_[kMaxModes] = {};
    int modeCount_ = 0;
};

}  // namespace numbered
