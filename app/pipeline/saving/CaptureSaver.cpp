// The save paths of the scanning modes.
#include "CaptureSaver.h"
#include "LogCategories.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <limits>

#include "AppConfig.h"
#include "FreeFileName.h"
#include "ImageNaming.h"
#include "NewImageFile.h"
#include "SaveThread.h"

CaptureSaver::CaptureSaver(QObject* parent) : QObject(parent) {
    // Two captures within one second must not get the same name while the
    // first file is still being written.
    naming_.setTakenCheck([this](const QString& path) { return taken(path); });
}

bool CaptureSaver::taken(const QString& path) const {
    return writing_.contains(path) || QFileInfo::exists(path);
}

bool CaptureSaver::folderReady() {
    QString reason;
    if (EnsureOutputFolder(*config_, &reason)) return true;
    qCDebug(lcSaving) << "Output folder not usable:" << config_->baseDir << reason;
    emit failed(config_->baseDir, reason);
    return false;
}

QString CaptureSaver::SaveCapture(const QImage& image) {
    if (image.isNull() || config_ == nullptr) return QString();
    if (!folderReady()) return QString();
    naming_.takeSettings(*config_);
    const QString path = naming_.NextName(config_->baseDir, config_->imageType);
    qCDebug(lcSaving) << path;
    QImage copy = image;
    emit sendFileNameAndImg(path, &copy);
    return startWrite(copy, path);
}

QString CaptureSaver::SaveNamed(const QImage& image, const QString& name) {
    if (image.isNull() || config_ == nullptr) return QString();
    if (!folderReady()) return QString();
    const QString ext = CImageNaming::extensionFor(config_->imageType);
    // A long text is cut so that the name with its suffix and extension is
    // one the file system takes.
    const auto candidate = [&](const QString& tail) {
        return CImageNaming::joinPath(config_->baseDir, FittingStem(name, tail) + tail);
    };
    const QString path = FirstFreeName(
        0, std::numeric_limits<int>::max(),
        [&](int n) {
            return candidate(n == 0 ? ext : QLatin1Char('_') + QString::number(n) + ext);
        },
        [this](const QString& p) { return taken(p); });
    qCDebug(lcSaving) << path;
    return startWrite(image, path);
}

QPair<QString, QString> CaptureSaver::SavePagePair(const QImage& left, const QImage& right) {
    if (left.isNull() || right.isNull() || config_ == nullptr) return {};
    if (!folderReady()) return {};
    naming_.takeSettings(*config_);
    // The pair's number is used again by the next capture only if neither page
    // exists or is being written.
    const QPair<QString, QString> paths =
        naming_.NextPagePair(config_->baseDir, config_->imageType);
    qCDebug(lcSaving) << paths.first;
    qCDebug(lcSaving) << paths.second;
    // The right page is written after the left one, so they are reported in
    // page order.
    SaveThread* first = prepareWrite(left, paths.first, false, -1);
    SaveThread* second = prepareWrite(right, paths.second, false, -1);
    if (first != nullptr && second != nullptr) {
        connect(first, &QThread::finished, second, [second] { second->start(); });
    } else if (second != nullptr) {
        second->start();
    }
    if (first != nullptr) first->start();
    return {first != nullptr ? paths.first : QString(),
            second != nullptr ? paths.second : QString()};
}

bool CaptureSaver::CopyOutput(const QString& source, const QString& path, QString* reason) {
    const ImageStep overlay = overlay_ ? overlay_() : ImageStep();
    if (!overlay) {
        QFile file(source);
        if (file.copy(path)) return true;
        if (reason != nullptr) *reason = file.errorString();
        return false;
    }
    // The format the working file really holds, whatever its extension says.
    QImageReader reader(source);
    reader.setDecideFormatFromContent(true);
    QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull()) {
        if (reason != nullptr) *reason = reader.errorString();
        return false;
    }
    image = image.convertToFormat(QImage::Format_RGB888);
    overlay(image);
    const AppConfig defaults;
    const AppConfig& config = config_ != nullptr ? *config_ : defaults;
    if (format.isEmpty()) format = CImageNaming::writerFormatFor(config.imageType);
    return WriteNewImage(image, path, format.constData(), config.jpgRate, reason);
}

QString CaptureSaver::startWrite(const QImage& image, const QString& path) {
    SaveThread* thread = prepareWrite(image, path, true, config_->jpgRate);
    if (thread == nullptr) return QString();
    thread->start();
    return path;
}

SaveThread* CaptureSaver::prepareWrite(const QImage& image, const QString& path, bool mark,
                                       int quality) {
    QList<ImageStep> steps;
    for (const StepHook* hook : {&enlargement_, mark ? &marker_ : nullptr, &overlay_}) {
        if (hook == nullptr || !*hook) continue;
        if (ImageStep step = (*hook)()) steps << std::move(step);
    }

    auto* thread = new SaveThread;
    thread->setImageType(config_->imageType);
    thread->setQuality(quality);
    thread->setSteps(std::move(steps));
    if (thread->SetImage(image, path) < 0) {
        delete thread;
        return nullptr;
    }
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The signals come from the worker thread; queued onto this object's
    // thread, so saved/failed are always emitted on the GUI thread, and
    // before the thread is counted as done.
    connect(
        thread, &SaveThread::Signal_Finished, this, [this](QString p) { emit saved(p); },
        Qt::QueuedConnection);
    connect(
        thread, &SaveThread::Signal_Failed, this,
        [this](QString p, QString reason) { emit failed(p, reason); }, Qt::QueuedConnection);
    connect(
        thread, &QThread::finished, this,
        [this, path] {
            writing_.remove(path);
            --pending_;
        },
        Qt::QueuedConnection);
    writing_.insert(path);
    ++pending_;
    return thread;
}
