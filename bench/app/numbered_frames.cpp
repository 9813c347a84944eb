// Numbered frames: drawing and reading the sample numbers, and the counting
// copy of the camera library.
#include "numbered_frames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QThread>

#include <atomic>

#include "CCameraInterface.h"

namespace numbered {

namespace {

// Side of a square in scene pixels. Squares start 140 apart, so 20 pixels of the picture stay
// between neighbours.
constexpr int kSquare = 120;

// Both totals grow on the capture thread and are not reset between streams, so measure() works
// with differences between two readings.
std::atomic<int> g_delivered{0};
std::atomic<int> g_samples{0};
int g_lastCode = -1;  // capture thread only, while a stream runs

// The probe's frame callback (the library's capture thread). The frames are
// B, G, R; the squares are black or white, so the order does not matter.
int32_t countFrame(unsigned char* frame, int32_t width, int32_t height, int32_t) {
    g_delivered.fetch_add(1, std::memory_order_relaxed);
    // This wraps the library's buffer without copying it. The row length is passed because QImage
    // would otherwise expect rows padded to four bytes.
    const QImage view(frame, width, height, width * 3, QImage::Format_RGB888);
    const int code = sampleCode(view);
    // An unreadable frame leaves g_lastCode alone, so the next readable one still counts the
    // samples passed in between, as long as they are fewer than kCodes.
    if (code >= 0) {
        if (g_lastCode >= 0)
            g_samples.fetch_add(samplesBetween(g_lastCode, code), std::memory_order_relaxed);
        g_lastCode = code;
    }
    return 1;
}

}  // namespace

// Bit 0 is the leftmost square. In a frame 3264 wide the scale is 2, so bit 1 starts at x = 320
// and is 240 wide.
QRect codeSquare(int bit, double scale) {
    return QRect(int((20 + bit * 140) * scale), int(20 * scale), int(kSquare * scale),
                 int(kSquare * scale));
}

int sampleCode(const QImage& frame) {
    if (frame.isNull()) return -1;
    const double scale = double(frame.width()) / kSceneWidth;
    int code = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        // Nine points over the middle half of the square, all of one shade.
        const QRect square = codeSquare(bit, scale);
        int white = 0, black = 0;
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                // The points lie at a quarter, half and three quarters of the side (50, 80 and 110
                // for bit 0 at scale 1), away from edges that scaling blurs.
                const QPoint point(square.x() + square.width() * i / 4,
                                   square.y() + square.height() * j / 4);
                if (!frame.rect().contains(point)) return -1;
                const QRgb pixel = frame.pixel(point);
                const int grey = (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
                if (grey > 170)
                    ++white;
                else if (grey < 85)
                    ++black;
            }
        }
        // A single grey or differing point rejects the whole frame, so a doubtful square gives -1
        // and not a wrong number. White squares at bits 0 and 2 alone give 5.
        if (white == 9)
            code |= 1 << bit;
        else if (black != 9)
            return -1;
    }
    return code;
}

bool writeScenes(const QStringList& sources, const QString& folder) {
    if (sources.isEmpty() || !QDir().mkpath(folder)) return false;
    // With three sources, scene 3 shows the first picture again and differs from scene 0 only in
    // its squares.
    for (int i = 0; i < kCodes; ++i) {
        QImage scene(sources[i % sources.size()]);
        if (scene.isNull()) return false;
        if (scene.width() != kSceneWidth)
            scene = scene.scaled(kSceneWidth, kSceneWidth * 3 / 4, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        // QPainter cannot draw on some formats an image file may load as, such as indexed colour.
        scene = scene.convertToFormat(QImage::Format_RGB888);
        QPainter painter(&scene);
        for (int bit = 0; bit < kBits; ++bit)
            painter.fillRect(codeSquare(bit, 1.0), (i >> bit) & 1 ? Qt::white : Qt::black);
        painter.end();
        // Quality 100: stored with the least compression, the quickest to write.
        if (!scene.save(QString("%1/%2.png").arg(folder).arg(i, 2, 10, QChar('0')), "PNG", 100))
            return false;
    }
    return true;
}

int samplesBetween(int from, int to) {
    // The remainder of a negative number is negative in C++, hence the second step: from 30 to 2
    // gives -28, then 4, then 4. A full turn of 32 samples reads as 0.
    return ((to - from) % kCodes + kCodes) % kCodes;
}

bool LibraryProbe::load(const QString& programDir, const QString& folder) {
    const QString copy = folder + "/ZELK_CamCtl_Probe.so";
    // QFile::copy does not overwrite, so a copy left by an earlier load would make it fail.
    QFile::remove(copy);
    if (!QFile::copy(CCameraInterface::LibraryPath(programDir, CCameraInterface::Role::MainCamera),
                     copy))
        return false;
    library_.setFileName(copy);
    if (!library_.load()) return false;
    // The signatures come from the header's declarations, but the addresses come from the copied
    // file, so these calls reach the probe's own library state.
    auto init = reinterpret_cast<decltype(&ZELK_Camctl_Init)>(library_.resolve("ZELK_Camctl_Init"));
    auto devices = reinterpret_cast<decltype(&ZELK_Camctl_GetDeviceList)>(
        library_.resolve("ZELK_Camctl_GetDeviceList"));
    auto resolutions = reinterpret_cast<decltype(&ZELK_Camctl_GetResolutionList)>(
        library_.resolve("ZELK_Camctl_GetResolutionList"));
    start_ = reinterpret_cast<decltype(&ZELK_Camctl_StartPreview)>(
        library_.resolve("ZELK_Camctl_StartPreview"));
    stop_ = reinterpret_cast<decltype(&ZELK_Camctl_StopPreview)>(
        library_.resolve("ZELK_Camctl_StopPreview"));
    if (!init || !devices || !resolutions || !start_ || !stop_) return false;
    const CameraInitConfig config = {1, 0, &countFrame};
    DeviceRecord list[4];
    if (init(&config) != 1 || devices(list, 4) < 1) return false;
    modeCount_ = resolutions(0, modes_, kMaxModes);
    return modeCount_ > 0;
}

LibraryFigures LibraryProbe::measure(int width, int height, int formatCode, int seconds) {
    LibraryFigures figures;
    int entry = -1;
    // The index found here is what start_ takes, so modes_ must keep the order in which the
    // library listed it. Before a successful load() the list is empty and start_ is not called.
    for (int i = 0; i < modeCount_ && entry < 0; ++i) {
        if (modes_[i].width == width && modes_[i].height == height &&
            modes_[i].format == formatCode)
            entry = i;
    }
    // A code left from an earlier stream would add a false jump to g_samples at the first frame.
    g_lastCode = -1;  // no stream runs now
    if (entry < 0 || start_(0, entry) != 1) return figures;
    // The camera makes its samples for the size first; then the stream
    // settles.
    const int first = g_delivered.load();
    QElapsedTimer waiting;
    waiting.start();
    while (g_delivered.load() == first && waiting.elapsed() < 30000) QThread::msleep(1);
    // If no frame came, this holds the time limit of about 30000. The wait for three frames below
    // shares that same limit.
    figures.firstFrameMs = waiting.elapsed();
    while (g_delivered.load() - first < 3 && waiting.elapsed() < 30000) QThread::msleep(10);
    QThread::msleep(1000);
    QElapsedTimer clock;
    const int before = g_delivered.load();
    const int samplesBefore = g_samples.load();
    clock.start();
    QThread::msleep(seconds * 1000);
    const int delivered = g_delivered.load() - before;
    const int samples = g_samples.load() - samplesBefore;
    // Divided by the time really passed, since a sleep may overrun: 150 frames in 5010 ms give
    // 29.94.
    figures.framesPerSecond = delivered * 1000.0 / clock.elapsed();
    // 60 frames spanning 120 samples give 0.5. It stays 0 when no advance was read, which also
    // avoids dividing by zero.
    figures.framesPerSample = samples > 0 ? double(delivered) / samples : 0;
    stop_();
    return figures;
}

}  // namespace numbered
