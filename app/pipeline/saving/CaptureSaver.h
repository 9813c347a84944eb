// The save paths of the scanning modes: name the image, mark it, and hand it
// to a SaveThread; report the written file.
#pragma once

#include <QImage>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

#include "ImageNaming.h"
#include "SaveThread.h"

struct AppConfig;

class CaptureSaver : public QObject {
    Q_OBJECT

public:
    explicit CaptureSaver(QObject* parent = nullptr);

    void setConfig(AppConfig* config) { config_ = config; }
    CImageNaming& naming() { return naming_; }
    // What happens to an image between the capture and its one write, in
    // this order: the enlargement to the listed resolution, the mark (only
    // for the images that carry it) and the second camera's picture. Each
    // hook is asked on the GUI thread when a write starts and gives the step
    // for this image (an empty one to skip it); the steps run on the writing
    // thread, before the file is written and reported.
    using StepHook = std::function<ImageStep()>;
    void setEnlargement(StepHook hook) { enlargement_ = std::move(hook); }
    void setMarker(StepHook hook) { marker_ = std::move(hook); }
    void setOverlay(StepHook hook) { overlay_ = std::move(hook); }

    // Names the image by the settings' rule and writes a copy of it in the
    // background. Returns the path the file will have, or an empty string
    // when nothing is written (no image, no settings, or an output folder
    // that cannot take it: then failed() is emitted).
    QString SaveCapture(const QImage& image);
    // Writes under <output folder>/<name><extension>; a name already taken
    // gets "_1", "_2", ... so that no file is replaced. A name too long for
    // the file system is cut (between characters) to fit with its suffix and
    // extension.
    QString SaveNamed(const QImage& image, const QString& name);

    // The left and right page of a book under the next free page pair,
    // written in the background without the mark and at the writer's default
    // quality. Returns both paths, or empty ones when nothing is written
    // (then failed() is emitted).
    QPair<QString, QString> SavePagePair(const QImage& left, const QImage& right);

    // Copies one of a capture's working files (card sides, book pages) to a
    // new output file, never over an existing one. When the second camera's
    // picture is merged, it is pasted into the working file's image and that
    // is written instead, so the file is final when it is reported. False,
    // with the reason (may be null), when no file was made.
    bool CopyOutput(const QString& source, const QString& path, QString* reason);

    // Threads still writing (tests, measurements).
    int pendingWrites() const { return pending_; }

signals:
    // Emitted on the GUI thread once a file is complete on disk.
    void saved(QString path);
    // Emitted on the GUI thread when a write failed; nothing was written.
    // reason: what went wrong, in the system's words where it has them.
    void failed(QString path, QString reason);
    // Just before an image is marked and queued (nobody needs to listen).
    void sendFileNameAndImg(QString path, QImage* image);

private:
    // The output folder is ready; otherwise failed() names it and the reason.
    bool folderReady();
    // Marks the image and writes it at the settings' quality.
    QString startWrite(const QImage& image, const QString& path);
    // A write counted as pending, not started yet; null when the image cannot
    // be handed over. quality -1: the writer's default; mark: the mark is
    // among the steps.
    SaveThread* prepareWrite(const QImage& image, const QString& path, bool mark, int quality);
    // Taken: something exists there, or a thread of this saver is writing it.
    bool taken(const QString& path) const;

    AppConfig* config_ = nullptr;
    CImageNaming naming_;
    StepHook enlargement_;
    StepHook marker_;
    StepHook overlay_;
    int pending_ = 0;
    QSet<QString> writing_;  // targets of the running threads
};
