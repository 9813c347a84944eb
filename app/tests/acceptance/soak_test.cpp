// A long run: captures in document mode one after another, as an operator
// scanning a stack of pages works, with the demo camera. Every capture must
// become its own file and resident memory must level off. The longest stall
// of the GUI thread is measured and printed beside the memory figures.
//
//   VELLORA_SOAK_CAPTURES    number of captures (default 500)
//   VELLORA_SOAK_RESOLUTION  the camera resolution as the list shows it, e.g.
//                            1600*1200 (default "largest": the camera's
//                            largest, where the window opens it)
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <cstdio>

#include "CCameraInterface.h"
#include "CImagePreview.h"
#include "SettingsZone.h"
#include "acceptance_fixture.h"

namespace {

// Resident memory of this process in MiB (VmRSS).
double residentMiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The longest time between two passes of the event loop while it lives.
class StallWatch {
public:
    StallWatch() {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, clock_.restart()); });
        timer_.start(10);
    }
    qint64 takeLongest() {
        const qint64 l = longest_;
        longest_ = 0;
        return l;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

}  // namespace

// Growth of resident memory allowed between capture 50 (caches, pools and
// the image list warmed up) and the last capture.
constexpr double kGrowthBoundMiB = 64.0;

TEST_F(AcceptanceTest, SoakManyDocumentCapturesLoseNoFileAndLevelOffInMemory) {
    const int captures = qEnvironmentVariableIsSet("VELLORA_SOAK_CAPTURES")
                             ? qEnvironmentVariableIntValue("VELLORA_SOAK_CAPTURES")
                             : 500;
    const QString resolution = qEnvironmentVariableIsSet("VELLORA_SOAK_RESOLUTION")
                                   ? qEnvironmentVariable("VELLORA_SOAK_RESOLUTION")
                                   : QStringLiteral("largest");
    ASSERT_GE(captures, 50);
    useDemoCamera(demoScene("1-page-on-desk.png"));
    auto window = startOn(DocTab);
    if (resolution != "largest") {
        QComboBox* sizes = window->settingsZone()->pCombo_Resolution;
        ASSERT_GE(sizes->findText(resolution), 0) << resolution.toStdString();
        sizes->setCurrentText(resolution);
        ASSERT_TRUE(waitFor(
            [&] {
                return window->previewRunning() && window->camera()->LastFrame().width() ==
                                                       resolution.section('*', 0, 0).toInt();
            },
            10000));
    }
    const QSize frame = window->camera()->LastFrame().size();
    setBox(bar_->pChk_DocSaveDirectly, true);
    QTest::mouseClick(bar_->pTile_DocCut, Qt::LeftButton);

    std::printf("soak: %d captures at %d x %d, cut document saved directly\n", captures,
                frame.width(), frame.height());
    std::printf("%8s %12s %18s %14s\n", "captures", "RSS MiB", "longest stall ms", "seconds");
    StallWatch stalls;
    QElapsedTimer clock;
    clock.start();
    double atFifty = 0, last = 0;
    qint64 longestStall = 0;
    for (int i = 1; i <= captures; ++i) {
        capture(*window);
        ASSERT_TRUE(waitForSaved(i)) << "capture " << i << " was not saved";
        if (i % 50 == 0) {
            last = residentMiB();
            if (i == 50) atFifty = last;
            const qint64 stall = stalls.takeLongest();
            longestStall = std::max(longestStall, stall);
            std::printf("%8d %12.1f %18lld %14.1f\n", i, last, static_cast<long long>(stall),
                        clock.elapsed() / 1000.0);
            std::fflush(stdout);
        }
    }
    longestStall = std::max(longestStall, stalls.takeLongest());
    std::printf(
        "growth after capture 50: %.1f MiB (bound %.0f); longest GUI-thread stall %lld ms\n",
        last - atFifty, kGrowthBoundMiB, static_cast<long long>(longestStall));
    RecordProperty("longest_stall_ms", static_cast<int>(longestStall));
    RecordProperty("rss_growth_kib", static_cast<int>((last - atFifty) * 1024));

    // No file lost, none written twice, each complete.
    EXPECT_EQ(QSet<QString>(saved_.begin(), saved_.end()).size(), captures);
    EXPECT_EQ(outputFiles().size(), captures);
    for (int i = 0; i < captures; i += 50)
        EXPECT_FALSE(savedImage(i).isNull()) << saved_[i].toStdString();
    EXPECT_LE(last - atFifty, kGrowthBoundMiB);
}
