// The program's top-level window: a frameless dark window with its own title
// bar, the live preview of the document camera in the middle and the settings
// zone on the right. It owns the settings record, the daily log and the
// camera binding, and finishes start-up on the first event-loop pass.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#include "AppConfig.h"
#include "AutoCaptureWorker.h"
#include "CImageProcess.h"
#include "DailyLog.h"
#include "ImageListController.h"
#include "SaveThread.h"
#include "TimedCaptureController.h"
#include "ViceCameraController.h"
#include "WindowDrag.h"

class CCameraInterface;
class QDrag;
class CCameraPreview;
class HelpLine;
class HelpTip;
class CPreConfigBar;
class ImageList;
class ImageSettings;
class LanguageMenu;
class QLabel;
class QListWidgetItem;
class QMenu;
class QPrinter;
class QPropertyAnimation;
class QPushButton;
class QVBoxLayout;
class SettingsZone;
class SettleRing;
class TitleBar;
class CViceCamPreview;
class ViceCameraLink;

// Where the window finds its files. The defaults are those of the running
// program; tests point them elsewhere.
struct MainWindowEnvironment {
    QString programDir;     // the libraries; empty: the program's directory
    QString tempParentDir;  // where the run's private temporary folder is made; empty: the system's
    QString configPath;     // "Vellora.ini"; empty: the one in the program directory
    QString restartProgram;  // started after a language change; empty: this program
    // Opens a saved file with the desktop's application for its type; empty:
    // the desktop services.
    std::function<bool(const QUrl& file)> openFile;
    // Sets up the printer of a print job; false cancels the job. Empty: the
    // platform's print dialog, modal over the window.
    std::function<bool(QPrinter& printer, QWidget* parent)> setUpPrinter;
    // Starts a program as an independent process (the OCR program); false when
    // it could not be started. Empty: QProcess::startDetached.
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    // Runs a file drag the window started, offering these actions, and
    // returns the action taken. Empty: QDrag::exec.
    std::function<Qt::DropAction(QDrag& drag, Qt::DropActions offered)> runDrag;
};

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const MainWindowEnvironment& environment = MainWindowEnvironment(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    const AppConfig& config() const { return config_; }
    int configLoadResult() const { return configLoadResult_; }
    bool isMaximizedByProgram() const { return maximized_; }
    int dragToCaptureState() const { return dragToCapture_; }
    bool previewRunning() const;

    CCameraInterface* camera() const { return camera_.get(); }
    CCameraPreview* preview() const { return preview_; }
    CPreConfigBar* modeBar() const { return modeBar_; }
    CImageProcess* imageProcess() { return &imageProcess_; }
    SettingsZone* settingsZone() const { return settingsZone_; }
    ImageList* imageList() const { return imageList_; }
    // The image list's context menu (built at start-up, then reused).
    QMenu* imageListMenu() const { return imageListController_->menu(); }
    TitleBar* titleBar() const { return titleBar_; }
    QPushButton* takePhotoButton() const { return takePhotoButton_; }
    AutoCaptureWorker* autoCaptureWorker() const { return autoCapture_.get(); }
    QTimer* framePollTimer() const { return framePollTimer_; }
    QTimer* blinkTimer() const { return blinkTimer_; }
    QTimer* takePhotoTimer() const { return timedCapture_->timer(); }
    QLabel* countdownLabel() const { return countdownLabel_; }
    LanguageMenu* languageMenu() const { return languageMenu_; }
    HelpLine* helpLine() const { return helpLine_; }
    int blinkCount() const { return blinkCount_; }
    int focusCountdown() const { return focusCountdown_; }
    // The second cameras: the face-comparison panel and the window's own
    // second-camera preview.
    CViceCamPreview* viceCamPreview() const { return viceCameras_->facePanel(); }
    ViceCameraLink* viceCamera() const { return viceCameras_->camera(); }
    QLabel* viceLabel() const { return viceCameras_->pictureLabel(); }
    QTimer* viceTimer() const { return viceCameras_->pollTimer(); }
    bool viceRunning() const { return viceCameras_->running(); }
    bool mergeFlag() const { return viceCameras_->mergeFlag(); }
    // The controllers the window forwards to.
    ImageListController* imageListController() const { return imageListController_; }
    ViceCameraController* viceCameraController() const { return viceCameras_; }
    TimedCaptureController* timedCaptureController() const { return timedCapture_; }
    // The previewed camera went away (unplugged, or its stream failed); the
    // preview opens again once a camera of its name is listed.
    bool cameraLost() const { return cameraLost_; }

signals:
    // A captured picture; the receiver owns it.
    void Signal_GotTakePhoto(QImage* img);
    // Ctrl+C: the image list copies its selected entries.
    void copySelectedImagesRequested();
    // A capture was saved to this file (the image list adds it).
    void imageSaved(QString path);

public slots:
    void Handle_LoadTimerout();
    void Handle_Timer_1000_Timeout();
    void Handle_CloseApp();
    void Handle_Max();
    void Handle_Min();
    void Handle_ShowLanguateChoose();
    void Handle_ChangeLanguage_zh_cn();
    void Handle_ChangeLanguage_zh_trd();
    void Handle_ChangeLanguage_en_us();
    void Handle_ChangeLanguage_french();
    void Handle_ChangeLanguage_German();
    void Handle_ChangeLanguage_Spanish();
    void Handle_ChangeLanguage_Italian();
    void Handle_ChangeLanguage_Japanese();
    void Handle_ChangeLanguage_Russian();
    void Handle_OpenAboutBox();
    void Handle_OpenHelpUrl(QString Url);
    void Handle_UpdateHelpTip(QString tip);
    void Handle_OpenBaseDir();
    void Handle_SelectBaseDir();
    void Handle_Doc_Preview_TurnLeft();
    void Handle_Doc_Preview_TurnRight();

    // Camera controls. GetFrameBuffer asks the camera for the next frame,
    // which is fetched and made paintable off this thread; showReadyFrame
    // shows the newest one when the camera says it is ready and feeds it on.
    void GetFrameBuffer();
    void showReadyFrame();
    void DeviceSelectChanged(int index);
    void ResolutionSelectChanged(int index);
    void Qbtn_Opendevice_Clicked();
    void ResolutionProcess(QStringList* devicelist);
    void SetBrightnessValue(int value);
    void SetContrastValue(int value);
    void SetSaturationValue(int value);
    void Handle_VideoParaReset();
    void Handle_VideoParaFouce();
    void Qbtn_TakePhoto_Clicked();
    void Handle_Timer_TakePhoto_Timeout();
    void Handle_StopTakePhotoOnTimer();
    void Handle_GotTakePhoto(QImage* img);
    void TakePhotoFinish(QString path);
    void Handle_CurrentControlModeChanged(int cm);

    // Image list.
    void Handle_SelectAllImageItems();
    void Handle_UnSelectAllImageItems();
    void Handle_DeleteSelectedImageItems();
    void Handle_SelectedImageItemsCopy();
    void Handle_DoubleClickImageItem(QListWidgetItem* item);
    void Handle_SelectedImageItemsToPdf();
    void Handle_SelectedImageItemsToWord();
    void Handle_SelectedImageItemsPrint();

    // Second cameras.
    void OpenViceCamera(bool on);
    void slotCtrlViceCam(bool on);
    void slotPreview_vice();
    void mergeImg(QString fileName);
    void setMergeFlag(bool merge);
    void Handle_SelectedImageItemsToOcr();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    QWidget* buildPreviewColumn();
    void applyStyle();
    void placeWindow();
    void setMaximizedState(bool maximized);
    void changeLanguage(const QString& value);
    void stopCameraForExit();
    // Asks before results waiting for Save are given up; true to go on.
    bool confirmQuit();
    // Ends a drag gesture whose photo is neither processed nor written any
    // more.
    void endGestureWithoutFile();
    // Lets the background writers and a running export finish (bounded).
    void finishBackgroundWork();

    void bindCamera();
    void fillDeviceList();
    void connectCameraControls();
    void stopPreviewAfterChange();
    // Starts the camera at the size a resolution-list entry names (the
    // capture size for the enlarged entry); the library's result.
    int startAt(int device, const QString& resolutionText, int format);
    void readVideoProperties();
    void showNotice(const QString& text);
    void buildTimedCapture();
    // Hands-free capture runs while the preview runs and the current tab's
    // "Auto capture" box is ticked.
    void buildAutoCapture();
    bool autoCaptureWanted() const;
    void updateAutoCapture();
    void showAutoCaptureState(AutoCaptureState state, double progress);
    // The take-photo button's "autoState" ("waiting", "settling",
    // "captured", empty when off), restyled only when it changes.
    void showAutoState(const QString& name);
    void startFileDrag(const QString& path);
    // The enlargement of an original document capture taken at the listed
    // resolution's capture size; empty when this capture is not enlarged.
    ImageStep enlargementStep() const;
    bool saveConfig();

    void buildImageList();
    void buildViceCamera();
    void stopViceCamPreview();
    // The preview stopped: the camera, size and format can be chosen again.
    void enableCameraChoice();
    void watchCamera();
    void reopenLostCamera();
    void reportSaveFailure(const QString& path, const QString& reason);
    // The tips of the current mode; cameraBack: also after the no-camera tips
    // of a camera that was lost.
    void restoreModeHelpGroup(bool cameraBack = false);

    MainWindowEnvironment environment_;
    DailyLog log_;
    AppConfig config_;
    int configLoadResult_ = 0;

    QTimer startupTimer_;
    QTimer* framePollTimer_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
    QPropertyAnimation* fadeIn_ = nullptr;
    QPropertyAnimation* fadeOut_ = nullptr;

    TitleBar* titleBar_ = nullptr;
    LanguageMenu* languageMenu_ = nullptr;
    CPreConfigBar* modeBar_ = nullptr;
    CCameraPreview* preview_ = nullptr;
    QPushButton* takePhotoButton_ = nullptr;
    SettleRing* settleRing_ = nullptr;  // the settle time filling up, over the button
    QLabel* countdownLabel_ = nullptr;
    QPushButton* turnLeftButton_ = nullptr;
    QPushButton* turnRightButton_ = nullptr;
    QPushButton* stopAutoTakeButton_ = nullptr;
    HelpLine* helpLine_ = nullptr;
    HelpTip* helpTip_ = nullptr;
    SettingsZone* settingsZone_ = nullptr;
    ImageSettings* imageSettings_ = nullptr;
    ImageList* imageList_ = nullptr;
    ImageListController* imageListController_ = nullptr;
    TimedCaptureController* timedCapture_ = nullptr;
    ViceCameraController* viceCameras_ = nullptr;

    std::unique_ptr<CCameraInterface> camera_;
    std::unique_ptr<AutoCaptureWorker> autoCapture_;
    QElapsedTimer frameClock_;  // the watcher's time of each frame
    CImageProcess imageProcess_;

    bool quitConfirmed_ = false;
    int blinkCount_ = 0;
    bool maximized_ = false;
    QRect normalGeometry_;  // where a maximised window goes back to
    WindowDrag drag_;
    int dragToCapture_ = 0;
    QPoint pressPosition_;

    // Camera controls.
    int previewOpen_ = -1;
    int deviceChange_ = 0;
    int defaultBrightness_ = 0;
    int defaultContrast_ = 0;
    int defaultSaturation_ = 0;
    int focusCountdown_ = 0;
    bool cameraLost_ = false;
    // Camera values kept while ID-card mode runs.
    int savedBrightness_ = 0;
    int savedContrast_ = 0;
    int savedSaturation_ = 0;
    bool savedCameraValues_ = false;
};
