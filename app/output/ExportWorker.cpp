// ExportWorker: temporary JPEG files, then one call of the converter.
#include "ExportWorker.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <exception>
#include <memory>

#include "CJpegProcess.h"

ExportWorker::ExportWorker(ExportRequest request, QObject* parent)
    : QThread(parent), request_(std::move(request)) {}

QString ExportWorker::TempJpegPath(const QString& folder, const QDateTime& started, int index) {
    return folder + QLatin1Char('/') + started.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) +
           QString::number(index) + QStringLiteral(".jpg");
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
            path = stamped.chopped(4) + QLatin1Char('_') + QString::number(n) + QStringLiteral(".jpg");
            file.setFileName(path);
        }
        {
            QImageReader reader(request_.files.at(i));
            const QImage image = reader.read();
            bool written = false;
            if (image.isNull()) {
                qDebug() << "Can not read image:" << request_.files.at(i) << reader.errorString();
            } else if (file.isOpen()) {
                QImageWriter writer(&file, "JPG");
                writer.setQuality(80);
                written = writer.write(image) && file.flush();
                if (!written) qDebug() << "Can not write temporary JPEG:" << path << writer.errorString();
            }
            file.close();
            // No half-written or empty file stands in for an image.
            if (!written) file.remove();
        }
        qDebug() << "JPG Tmp File:" << path;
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
            outcome_.result = process->ToWord(request_.files, request_.outputPath);
        }
    } catch (const std::exception& e) {
        qDebug() << "Export failed:" << e.what();
        outcome_.result = -1;
    } catch (...) {
        qDebug() << "Export failed";
        outcome_.result = -1;
    }
}
