// Background writing of one image through WriteNewImage.
#include "SaveThread.h"
#include "LogCategories.h"

#include <QDebug>
#include <QImageWriter>

#include <cstring>

#include "ImageNaming.h"
#include "NewImageFile.h"

SaveThread::SaveThread(QObject* parent) : QThread(parent) {}

// Waits first because run() uses image_; deleting it earlier would take the pixels away during the
// write.
SaveThread::~SaveThread() {
    wait();
    delete image_;
}

// Call this, like the setters, before start(): no lock guards the members shared with run(). A
// call that returns -1 leaves the earlier image and path in place.
int SaveThread::SetImage(const QImage& image, const QString& path) {
    if (image.isNull()) return -1;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    auto* copy = new QImage(rgb.width(), rgb.height(), QImage::Format_RGB888);
    if (rgb.isNull() || copy->isNull()) {
        delete copy;
        return -1;
    }
    // Row by row: the copy never shares memory with the caller's image.
    const int rowBytes = rgb.width() * 3;
    // Copies pixel bytes alone, without the padding that aligns each scan line to 4 bytes: 5
    // pixels take 15 of 16.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(copy->scanLine(y), rgb.constScanLine(y), size_t(rowBytes));
    copy->setDotsPerMeterX(image.dotsPerMeterX());
    copy->setDotsPerMeterY(image.dotsPerMeterY());
    delete image_;
    image_ = copy;
    path_ = path;
    return 1;
}

void SaveThread::run() {
    // After a run image_ is null again, so another start() without SetImage ends here and emits
    // neither signal.
    if (image_ == nullptr || path_.isEmpty()) return;
    for (const ImageStep& step : steps_) step(*image_);
    steps_.clear();
    QString reason;
    const bool ok =
        WriteNewImage(*image_, path_, CImageNaming::writerFormatFor(imageType_), quality_, &reason);
    delete image_;
    image_ = nullptr;
    if (ok) {
        emit Signal_Finished(path_);
    } else {
        qCDebug(lcSaving) << "SaveThread: not saved" << path_ << reason;
        emit Signal_Failed(path_, reason);
    }
}

bool WriteIntermediate(const QImage& image, const QString& path, int imageType, int quality) {
    // Scratch files: replacing the previous one is intended.
    const char* format = CImageNaming::writerFormatFor(imageType);
    // Encodes straight into path on the calling thread, without the temporary file that
    // WriteNewImage uses.
    QImageWriter writer(path, format);
    writer.setQuality(WriterQuality(format, quality));
    return writer.write(image);
}
