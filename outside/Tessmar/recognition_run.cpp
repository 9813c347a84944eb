/*
 * Turns one image job into one outcome: it picks a readable file of the pair, hands the image to
 * the engine and folds the engine's result into the record returned. The source path is tried
 * first, and the copy only when that yields no image. Failures come back as text in the outcome.
 * start() loads the language that later recognise() calls work with.
 */
#include "recognition_run.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "image_pix.h"

namespace tessmar {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("tessmar::Recognition", text);
}
}  // namespace

QString jobName(const ImageJob& job) {
    const QString path = !job.sourcePath.isEmpty() ? job.sourcePath : job.copyPath;
    // Only the last suffix is cut, so "page.one.jpg" gives "page.one"; an empty path ends as
    // "page".
    const QString name = QFileInfo(path).completeBaseName();
    return name.isEmpty() ? QStringLiteral("page") : name;
}

bool RecognitionRun::start(QString* error) {
    return engine_.init(language_, error);
}

ImageOutcome RecognitionRun::recognise(const ImageJob& job, SearchablePdf* pdf,
                                       const std::function<void(int)>& progress,
                                       const std::atomic<bool>* cancel) {
    ImageOutcome outcome;
    outcome.name = jobName(job);
    // A decode error ends the job before a file is opened, even when the pair's other path is
    // usable.
    if (!job.decodeError.isEmpty()) {
        outcome.error = job.decodeError;
        return outcome;
    }
    QImage image;
    QString sourceError;
    if (!job.sourcePath.isEmpty()) {
        image = readImage(job.sourcePath, &sourceError);
        if (!image.isNull()) outcome.usedPath = job.sourcePath;
    }
    if (image.isNull()) {
        QString copyError;
        if (!job.copyPath.isEmpty()) {
            image = readImage(job.copyPath, &copyError);
        } else {
            copyError = tr("no reduced copy was made");
        }
        if (image.isNull()) {
            // sourceError is empty when no source path was given, so the copy's error then stands
            // alone.
            outcome.error =
                sourceError.isEmpty() ? copyError : tr("%1; %2").arg(sourceError, copyError);
            return outcome;
        }
        outcome.usedPath = job.copyPath;
        outcome.usedCopy = true;
        // Without hasSource the copy was all that was handed over, so reading it needs no remark.
        if (job.hasSource) {
            outcome.notice =
                job.sourcePath.isEmpty()
                    ? tr("No original was given; the reduced copy was read.")
                    : tr("The original could not be read (%1); the reduced copy was read.")
                          .arg(sourceError);
        }
    }
    const PageText page = engine_.recognise(image, outcome.usedPath, pdf, progress, cancel);
    outcome.cancelled = page.cancelled;
    outcome.ok = page.ok;
    outcome.text = page.text;
    outcome.meanConfidence = page.meanConfidence;
    // A page that is ok can still carry a message; it joins the notice, after the remark about the
    // copy, and leaves the error empty.
    if (!page.ok)
        outcome.error = page.error;
    else if (!page.error.isEmpty())
        outcome.notice += (outcome.notice.isEmpty() ? "" : " ") + page.error;
    return outcome;
}

}  // namespace tessmar
