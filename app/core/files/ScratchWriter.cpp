#include "ScratchWriter.h"
#include "LogCategories.h"

#include <QDebug>

#include "SaveThread.h"

ScratchWriter::ScratchWriter() {
    // One thread: the writes happen in the order they were asked for.
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(-1);
}

ScratchWriter::~ScratchWriter() {
    wait();
}

void ScratchWriter::write(const QImage& image, const QString& path, int imageType, int quality) {
    pool_.start([image, path, imageType, quality] {
        if (!WriteIntermediate(image, path, imageType, quality))
            qCDebug(lcSaving) << "Scratch image not written:" << path;
    });
}

void ScratchWriter::wait() const {
    pool_.waitForDone();
}
