// CViceCamPreview: the face-comparison panel over the live preview. While
// identity-card mode matches faces it shows the second camera's picture and,
// every tenth tick, compares the face in it with the one on the card under the
// document camera. A good match hands the picture to the mode bar as the
// portrait. The panel drives its camera through its own copy of the camera
// library ("ZELK_CamCtlExt") and loads the face library once at every start.
// The comparison runs on a thread of its own, one at a time: a tick that
// comes while one is still running compares nothing.
#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QString>
#include <QThreadPool>
#include <QWidget>

#include <memory>

#include "DailyLog.h"

class CCameraInterface;
class CFaceCompare;
class QLabel;
class QTimer;

class CViceCamPreview : public QWidget {
    Q_OBJECT

public:
    // Open results besides the binding's own start result.
    enum { NoBinding = -11, NoDevice = -12, NoResolution = -13 };

    static constexpr int kTickMs = 500;
    static constexpr int kTicksPerComparison = 10;
    static constexpr double kMatchThreshold = 0.73;

    // programDir: where the camera and face libraries are loaded from; empty
    // means the directory of the running program.
    explicit CViceCamPreview(const QString& programDir = QString(), QWidget* parent = nullptr);
    ~CViceCamPreview() override;

    // The comparison score of a similarity s: (2 − s) × s.
    static double MatchScore(double similarity);

    void StartVicePreview();
    void StopVicePreview();

    // The document camera's binding, whose frame is compared; not owned.
    void SetMainCamera(CCameraInterface* camera) { mainCamera_ = camera; }
    CCameraInterface* mainCamera() const { return mainCamera_; }

    bool running() const { return running_; }
    double bestScore() const { return bestScore_; }
    const QString& preferredDevice() const { return preferredDevice_; }
    CCameraInterface* camera() const { return camera_.get(); }
    QTimer* timer() const { return timer_; }
    QLabel* pictureLabel() const { return pQlbl_Main; }
    QLabel* tipLabel() const { return pQlbl_tip; }
    DailyLog& log() { return log_; }

    // The timer interval used from the next start on (tests shorten it).
    void setTickInterval(int ms) { tickInterval_ = ms; }
    // A comparison is running on the worker; comparisons started and
    // results shown so far.
    bool comparing() const { return compareWatcher_.isRunning(); }
    int comparisonsStarted() const { return comparisonsStarted_; }
    int comparisonsShown() const { return comparisonsShown_; }
    // Waits until no comparison runs (closing, tests).
    void waitForComparison();

signals:
    void Signal_StatusChanged(bool status);
    void Signal_FaceCompareValue(int value);
    // A second-camera frame whose match beat the best score; it stays owned
    // by the panel (valid until the next comparison's result).
    void Signal_UpdateOKFaceImage(QImage* img);

public slots:
    void TimerTicket();
    void GotMainIDImage(QImage* img);

private:
    int openCamera();
    void compareFaces(QImage* frame);
    // The worker's result, on the GUI thread.
    void showComparison(float similarity, bool called);
    void releaseBindings();

    QString programDir_;
    QString preferredDevice_ = QStringLiteral("USB SCan");
    int width_ = 640;
    int height_ = 480;
    bool running_ = false;
    double bestScore_ = 0.0;
    int tickCount_ = 0;
    int tickInterval_ = kTickMs;
    std::unique_ptr<CCameraInterface> camera_;
    CCameraInterface* mainCamera_ = nullptr;
    QTimer* timer_ = nullptr;
    std::unique_ptr<CFaceCompare> face_;
    QThreadPool comparePool_;
    // The library's similarity, and whether it was called at all.
    struct Comparison {
        float similarity = 0.0f;
        bool called = false;
    };
    QFutureWatcher<Comparison> compareWatcher_;
    QImage compared_;  // the second camera's frame being compared
    int session_ = 0;  // results of an earlier session are dropped
    int comparisonsStarted_ = 0;
    int comparisonsShown_ = 0;
    DailyLog log_;

    QLabel* pQlbl_Main = nullptr;
    QLabel* pQlbl_tip = nullptr;
};
