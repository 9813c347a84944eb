// Support of the acceptance suite.
#include "acceptance_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include "CCameraInterface.h"
#include "demo_manifest.h"

// Runs the main window against a virtual camera and checks what it saves. useDemoCamera writes a
// manifest and names it in an environment variable; startOn starts the window, waits for a first
// frame and selects the tab. waitForSaved and savedImage work on the paths collected in saved_,
// and the two free functions reduce images to one number a test can compare with a limit.
void AcceptanceTest::SetUp() {
    WindowTest::SetUp();
    setStored([](AppConfig& config) { config.firstStart = false; });
}

QString AcceptanceTest::demoScene(const QString& name) {
    return QStringLiteral(VELLORA_DIST_DIR "/demo/camera/scenes/document/") + name;
}

void AcceptanceTest::useDemoCamera(const QString& scene, const QString& faults) {
    vellora::demo::DocumentCamera camera;
    camera.source = scene.toStdString();
    camera.faults = faults.toStdString();
    manifest_ = QString::fromStdString(cameraDir_.file("manifest.yml"));
    // Replaced in one step: the library re-reads it at every device listing.
    ASSERT_TRUE(vellora::demo::writeManifest(VELLORA_DIST_DIR "/demo/camera",
                                             manifest_.toStdString(), camera));
    qputenv("ZELK_CAMCTL_VIRTUAL", manifest_.toUtf8());
}

std::unique_ptr<MainWindow> AcceptanceTest::startOn(Tab tab) {
    auto window = start();
    // A timeout after ten seconds is recorded as a failure but does not stop here; the window is
    // still returned.
    EXPECT_TRUE(
        waitFor([&] { return window->previewRunning() && !window->camera()->LastFrame().isNull(); },
                10000));
    bar_ = window->modeBar();
    countCaptures(*window);
    // DocTab is not clicked, so the check below also proves that the window starts in that mode.
    if (tab != DocTab) clickTab(*window, tab);
    EXPECT_EQ(bar_->controlMode(), int(tab));
    return window;
}

void AcceptanceTest::clickTab(MainWindow& window, int index) {
    QTabBar* tabs = window.modeBar()->pTabWidget->tabBar();
    // The click goes to the middle of the wanted tab, in the tab bar's own coordinates.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

bool AcceptanceTest::waitForSaved(int count, int ms) {
    return waitFor(
        [&] {
            // count is a minimum, but each collected path must exist as a file, including those
            // beyond count.
            if (saved_.size() < count) return false;
            for (const QString& path : saved_)
                if (!QFileInfo(path).isFile()) return false;
            return true;
        },
        ms);
}

QImage AcceptanceTest::savedImage(int index) const {
    return index < saved_.size() ? QImage(saved_[index]) : QImage();
}

// Returns the largest gap between two colour channels, sampling every third pixel of every third
// row. Pure grey gives 0, and a pixel of 120, 130, 125 gives 10. A null image also gives 0.
int greyDeviation(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    int worst = 0;
    for (int y = 0; y < rgb.height(); y += 3) {
        const uchar* p = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); x += 3) {
            const int r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
            worst = std::max({worst, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
        }
    }
    return worst;
}

double meanDifference(const QImage& a, const QImage& b) {
    const auto small = [](const QImage& image) {
        // A common width lets different resolutions be compared: 1600x1200 and 800x600 both become
        // 160x120.
        return image.scaledToWidth(160, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    };
    const QImage x = small(a), y = small(b);
    // Differing proportions or a null image return 255, the largest possible difference, so an
    // upper limit below that fails.
    if (x.size() != y.size() || x.isNull()) return 255.0;
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            sum += std::abs(int(x.constScanLine(r)[c]) - int(y.constScanLine(r)[c]));
    return sum / (x.width() * x.height());
}
