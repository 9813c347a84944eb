// ExportWorker: temporary JPEG files, then one call of the converter.
#include "ExportWorker.h"
#include "LogCategories.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTransform>

#include <exception>
#include <memory>

#include "CJpegProcess.h"
#include "PictureReader.h"

ExportWorker::ExportWorker(ExportRequest request, QObject* parent)
    : QThread(parent), request_(std::move(request)) {}

QString ExportWorker::TempJpegPath(const QString& folder, const QDateTime& started, int index) {
    return folder + QLatin1Char('/') + started.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) +
           QString::number(index) + QStringLiteral(".jpg");
}

QImage ExportWorker::TurnedLeft(const QImage& image, int quarterTurns) {
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0) return image;
    // Positive angles turn clockwise on screen: three quarters to the right
    // make one to the left. Angles stay within a whole turn, where Qt turns
    // by 90, 180 and 270 degrees exactly (no resampling, no grown border).
    return image.transformed(QTransform().rotate(90.0 * (4 - turns)));
}

int ExportWorker::quarterTurns(int index) const {
    return index < request_.quarterTurns.size() ? request_.quarterTurns.at(index) % 4 : 0;
}

QStringList ExportWorker::turnedCopies(const QString& folder) {
    // Entries without a turn go to the converter as the operator's files
    // (JPEG data embedded as it stands); a turned one as a copy in `folder`:
    // JPEG at the converters' own re-encoding quality when it was a JPEG,
    // lossless PNG otherwise. A copy that cannot be made leaves a path to no
    // file, which the converter reports as unreadable.
    QStringList files = request_.files;
    for (int i = 0; i < files.size(); ++i) {
        if (quarterTurns(i) == 0) continue;
        PictureReader reader(files.at(i));
        const QByteArray sourceFormat = reader.format();
        const QImage image = reader.read();
        const bool jpeg = sourceFormat == "jpeg" || sourceFormat == "jpg";
        const QString copy =
            folder + QStringLiteral("/page%1.").arg(i) + QLatin1String(jpeg ? "jpg" : "png");
        if (image.isNull()) {
            qCDebug(lcExport) << "Can not read image:" << files.at(i) << reader.errorString();
        } else {
            QImageWriter writer(copy, jpeg ? "JPG" : "PNG");
            if (jpeg) writer.setQuality(95);
            if (!writer.write(TurnedLeft(image, quarterTurns(i)))) {
                qCDebug(lcExport) << "Can not write turned copy:" << copy << writer.errorString();
                QFile::remove(copy);
            }
        }
        files[i] = copy;
    }
    return files;
}

void ExportWorker::prepareJpegs() {
    // One image in memory at a time: each is read, written and released
    // before the next, so 50 full-size captures cost no more than one.
    const int total = request_.files.size();
    if (!request_.tempFolder.isEmpty()) QDir().mkpath(request_.tempFolder);
    for (int i = 0; i < total; ++i) {
        // The name is taken by creating the file: an export started in the
        // same second (another dialog) gets "_1", "_2", ... and neither
        // removes nor overwrites the other's files.
        const QString stamped = TempJpegPath(request_.tempFolder, request_.started, i);
        QString path = stamped;
        QFile file(path);
        for (int n = 1; !file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && n < 1000; ++n) {
            path =
                stamped.chopped(4) + QLatin1Char('_') + QString::number(n) + QStringLiteral(".jpg");
            file.setFileName(path);
        }
        {
            PictureReader reader(request_.files.at(i));
            const QImage image = TurnedLeft(reader.read(), quarterTurns(i));
            bool written = false;
            if (image.isNull()) {
                qCDebug(lcExport) << "Can not read image:" << request_.files.at(i)
                                  << reader.errorString();
            } else if (file.isOpen()) {
                QImageWriter writer(&file, "JPG");
                writer.setQuality(80);
                written = writer.write(image) && file.flush();
                if (!written)
                    qCDebug(lcExport)
                        << "Can not write temporary JPEG:" << path << writer.errorString();
            }
            file.close();
            // No half-written or empty file stands in for an image.
            if (!written) file.remove();
        }
        qCDebug(lcExport) << "JPG Tmp File:" << path;
        outcome_.tempFiles << path;
        emit progress(i + 1, total);
    }
}

void ExportWorker::run() {
    try {
        std::unique_ptr<CJpegProcess> process(new CJpegProcess(request_.libraryDir));
        outcome_.loadResult = process->Load();
        if (request_.mode == 0) {
            prepareJpegs();
            emit progress(0, 0);
            outcome_.result = process->ToPdf(outcome_.tempFiles, request_.outputPath);
        } else {
            emit progress(0, 0);
            // Turned pages are copies in a private folder, removed with it
            // once the converter is done. Without that folder the document
            // is not made: its pages would stand the wrong way.
            QStringList files = request_.files;
            std::unique_ptr<QTemporaryDir> turned;
            if (request_.quarterTurns.count(0) != request_.quarterTurns.size()) {
                const QString parent =
                    request_.tempFolder.isEmpty() ? QDir::tempPath() : request_.tempFolder;
                QDir().mkpath(parent);
                turned.reset(new QTemporaryDir(parent + QStringLiteral("/turned-XXXXXX")));
                if (!turned->isValid()) {
                    qCDebug(lcExport) << "Can not create a folder for turned pages in" << parent;
                    return;
                }
                files = turnedCopies(turned->path());
            }
            outcome_.result = process->ToWord(files, request_.outputPath);
        }
    } catch (const std::exception& e) {
        qCDebug(lcExport) << "Export failed:" << e.what();
        outcome_.result = -1;
    } catch (...) {
        qCDebug(lcExport) << "Export failed";
        outcome_.result = -1;
    }
}
