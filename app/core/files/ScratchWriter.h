// Writes the program's own scratch images (the pages and card sides kept
// between a capture and the Save button) on a thread of its own, one after
// the other in the order asked. Whoever reads a scratch file first waits for
// the writes still pending.
#pragma once

#include <QImage>
#include <QString>
#include <QThreadPool>

class ScratchWriter {
public:
    ScratchWriter();
    // Waits for the pending writes.
    ~ScratchWriter();
    ScratchWriter(const ScratchWriter&) = delete;
    ScratchWriter& operator=(const ScratchWriter&) = delete;

    // Queues the image (shared, not copied) to replace the file at path in
    // the format of the image type.
    void write(const QImage& image, const QString& path, int imageType, int quality);
    // Returns once every queued write has finished.
    void wait() const;

private:
    mutable QThreadPool pool_;
};
