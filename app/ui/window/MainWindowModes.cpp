// MainWindow: what follows a capture — the mode bar's saved files, the drag
// of a file photographed by the drag gesture, the enlargement of originals
// taken at the enlarged resolution — and the camera values of each mode.
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDrag>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>

#include "CCameraInterface.h"
#include "CPreConfigBar.h"
#include "CopyPayload.h"
#include "HelpLine.h"
#include "HelpTip.h"
#include "LogCategories.h"
#include "MainWindow.h"
#include "PseudoResolution.h"
#include "SettingsZone.h"

namespace {

// These numbers must match those in the camera code of the window, since both go to the same
// GetVideoProperty.
constexpr int kBrightness = 0;
constexpr int kContrast = 1;
constexpr int kSaturation = 3;

}  // namespace

// Runs once a capture is on disk. A gesture state of 2 means the photo came from the drag gesture
// and the mouse button is still held, since a release sets it to 0. The state is cleared in any
// case, so a later file does not start a drag by itself.
void MainWindow::TakePhotoFinish(QString path) {
    QApplication::beep();
    helpLine_->clearFailure();
    helpLine_->showConfirmation(tr("Saved %1").arg(QFileInfo(path).fileName()));
    if (dragToCapture_ == 2) startFileDrag(path);
    dragToCapture_ = 0;
    takePhotoButton_->setFocus();
    emit imageSaved(path);
}

void MainWindow::startFileDrag(const QString& path) {
    auto* drag = new QDrag(this);
    // The drag object owns the mime data from here on.
    drag->setMimeData(CopyPayload::mimeData({path}));
    drag->setPixmap(QPixmap(QStringLiteral(":/new/prefix1/Res/UI/gallery.png")));
    // Offered as a copy: the capture stays in the output folder, whatever
    // the drop target does.
    const Qt::DropAction action = environment_.runDrag(*drag, Qt::CopyAction);
    qCDebug(lcWindow) << (action == Qt::CopyAction ? "Drag CopyAction!" : "Drag not dropped");
}

// Gives the step that scales a photo up to the enlarged size, or an empty one when nothing is to
// be scaled. It applies in document mode with output kind 0, while the list shows the enlarged
// entry.
ImageStep MainWindow::enlargementStep() const {
    const QSize listed(config_.pseudoResWidth, config_.pseudoResHeight);
    if (!config_.pseudoResolutionActive || modeBar_->controlMode() != DocMode ||
        modeBar_->docOutputKind() != 0 ||
        settingsZone_->pCombo_Resolution->currentText() != PseudoResolution::text(listed)) {
        return {};
    }
    // The size is captured by value, so a photo still being processed keeps its target when
    // another camera or resolution is chosen.
    return [listed](QImage& image) {
        // The target follows the photo's orientation. With 4000 x 3000 listed, a photo of 3000 x
        // 2000 becomes 4000 x 3000 and one of 2000 x 3000 becomes 3000 x 4000. A square one counts
        // as upright. The photo is stretched to fit exactly.
        const QSize target = image.width() > image.height() ? listed : listed.transposed();
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        qCDebug(lcWindow) << "Change to New Res:" << target.width() << "*" << target.height();
    };
}

void MainWindow::restoreModeHelpGroup(bool cameraBack) {
    int group = -1;
    switch (modeBar_->controlMode()) {
        case DocMode:
            group = 1;
            break;
        case IDMode:
            group = 3;
            break;
        case SheetMode:
            group = 4;
            break;
        case BookMode:
            group = 2;
            break;
        default:
            // An unknown mode leaves the help as it is, so the -1 never reaches the help tip.
            return;
    }
    if (cameraBack) {
        helpTip_->LeaveNoCameraGroup(group);
    } else {
        helpTip_->SetGroup(group);
    }
}

// Adapts focus, help and turn buttons to the new mode, then the picture values. Entering ID mode
// stores the present values and sets fixed ones; the next change to another mode uses the stored
// values up or falls back to the defaults.
void MainWindow::Handle_CurrentControlModeChanged(int cm) {
    takePhotoButton_->setFocus();
    // While the camera is lost its help stays up; reopenLostCamera brings the mode's help back.
    if (!cameraLost_) restoreModeHelpGroup();
    turnLeftButton_->setVisible(cm == DocMode);
    turnRightButton_->setVisible(cm == DocMode);
    if (!config_.rememberLastSelection || !camera_) return;

    SettingsZone* zone = settingsZone_;
    const int saved[] = {savedBrightness_, savedContrast_, savedSaturation_};
    switch (cm) {
        case IDMode: {
            bool all = true;
            int* targets[] = {&savedBrightness_, &savedContrast_, &savedSaturation_};
            const int properties[] = {kBrightness, kContrast, kSaturation};
            for (int i = 0; i < 3; ++i) {
                int min = 0, max = 0, def = 0, value = 0, flags = 0;
                if (camera_->GetVideoProperty(properties[i], &min, &max, &def, &value, &flags) >
                    0) {
                    *targets[i] = value;
                } else {
                    // One unreadable property makes the whole set unusable, so leaving ID mode
                    // then goes to the defaults.
                    all = false;
                }
            }
            savedCameraValues_ = all;
            // The old values must have been read by now, as these writes replace them in the
            // camera. A slider limits them to its range: with a maximum of 50, 61 becomes 50.
            zone->pSlider_Brightness->setValue(17);
            zone->pSlider_Contrast->setValue(47);
            zone->pSlider_Saturation->setValue(61);
            qCDebug(lcWindow) << "IDMode:Change to Target Value";
            break;
        }
        case DocMode:
            // Three zeros count as nothing stored and lead to the defaults.
            if (savedCameraValues_ && saved[0] + saved[1] + saved[2] != 0) {
                zone->pSlider_Brightness->setValue(saved[0]);
                zone->pSlider_Contrast->setValue(saved[1]);
                zone->pSlider_Saturation->setValue(saved[2]);
                qCDebug(lcWindow) << "DocMode:Change to Old Value";
                // Stored values serve once; without a new visit to ID mode the next change takes
                // the defaults.
                savedCameraValues_ = false;
            } else {
                Handle_VideoParaReset();
                qCDebug(lcWindow) << "DocMode:Change to Defaut Value";
            }
            break;
        case SheetMode:
        case BookMode: {
            const bool sheet = cm == SheetMode;
            if (savedCameraValues_ && saved[0] + saved[1] + saved[2] != 0) {
                zone->pSlider_Brightness->setValue(saved[0]);
                // Unlike in document mode, a stored 0 is not restored here. With 10, 0 and 30
                // stored, brightness goes to 10 and saturation to 30, while contrast stays at the
                // 47 of ID mode.
                if (saved[1] != 0) zone->pSlider_Contrast->setValue(saved[1]);
                if (saved[2] != 0) zone->pSlider_Saturation->setValue(saved[2]);
                qCDebug(lcWindow) << (sheet ? "SheetMode:Change to Old Value"
                                            : "BookMode:Change to Old Value");
                savedCameraValues_ = false;
                // Book mode always ends with the camera's own values.
                if (!sheet) Handle_VideoParaReset();
            } else {
                Handle_VideoParaReset();
                qCDebug(lcWindow) << (sheet ? "SheetMode:Change to Default Value"
                                            : "BookMode:Change to Defalut Value");
            }
            break;
        }
        default:
            break;
    }
}
