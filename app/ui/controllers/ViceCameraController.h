// The second cameras over the live preview: the face-comparison panel of
// identity-card mode, the window's own second-camera picture ("Open Vice
// Cam") with its poll timer, and the second camera's picture beside or inside
// every saved image (the merge flag).
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "SaveThread.h"

class CCameraInterface;
class CCameraPreview;
class CPreConfigBar;
class CViceCamPreview;
class HelpTip;
class QLabel;
class QTimer;
class QWidget;
class SettingsZone;
class ViceCameraLink;
struct AppConfig;

// The window's second-camera picture: off, showing the camera, or off after
// a start that failed (the box was unticked again and the operator told).
enum class ViceCameraState { Closed, Running, Failed };

class ViceCameraController : public QObject {
    Q_OBJECT

public:
    struct Services {
        QWidget* window = nullptr;  // owner of the error messages
        QString programDir;         // the second camera's library copies
        const AppConfig* config = nullptr;
        CPreConfigBar* modeBar = nullptr;
        SettingsZone* zone = nullptr;
        HelpTip* helpTip = nullptr;
        std::function<CCameraInterface*()> mainCamera;
        std::function<void(const QString& path, const QString& reason)> reportSaveFailure;
    };

    // Lays both pictures over the preview: the panel at its top-left corner,
    // the second camera's picture at its bottom-left.
    ViceCameraController(CCameraPreview* preview, Services services, QObject* parent = nullptr);
    ~ViceCameraController() override;

    ViceCameraState state() const { return state_; }
    bool running() const;
    bool mergeFlag() const { return merge_; }
    CViceCamPreview* facePanel() const { return facePanel_; }
    ViceCameraLink* camera() const { return camera_.get(); }
    QLabel* pictureLabel() const { return picture_; }
    QTimer* pollTimer() const { return pollTimer_; }

    // The second camera's frame of this moment pasted into the chosen corner;
    // empty when it is not running or not merged.
    ImageStep overlayStep() const;

    void stopFacePanel();
    // Both second cameras, when the window closes.
    void stopAll();

public slots:
    void showFacePanel(bool on);
    void setPictureOn(bool on);
    void pollPicture();
    void setMerge(bool merge);
    // The picture beside a saved file (merge off) or pasted into it (merge on).
    void mergeInto(const QString& fileName);

private:
    void failStart(const QString& text);

    Services services_;
    CViceCamPreview* facePanel_ = nullptr;
    QLabel* picture_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    std::unique_ptr<ViceCameraLink> camera_;
    ViceCameraState state_ = ViceCameraState::Closed;
    bool merge_ = false;
};
