// SaveThread: writes one image in the background. The file appears under
// its name only once it is complete, and an existing file is never replaced.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QThread>

#include <functional>

// One change to an image before it is written (enlargement, mark, a picture
// pasted in), run on the writing thread: it must own everything it reads.
using ImageStep = std::function<void(QImage&)>;

class SaveThread : public QThread {
    Q_OBJECT

public:
    explicit SaveThread(QObject* parent = nullptr);
    ~SaveThread() override;

    // Keeps a private RGB888 copy of image for writing to path. Returns 1;
    // -1 for a null image.
    int SetImage(const QImage& image, const QString& path);
    void setQuality(int quality) { quality_ = quality; }
    void setImageType(int imageType) { imageType_ = imageType; }
    // Applied in order to the private copy before the one write.
    void setSteps(QList<ImageStep> steps) { steps_ = std::move(steps); }

signals:
    // From the worker thread, once the file is complete under its name.
    void Signal_Finished(QString path);
    // From the worker thread, when nothing was written, with the reason.
    void Signal_Failed(QString path, QString reason);

protected:
    void run() override;

private:
    QImage* image_ = nullptr;
    QString path_;
    QList<ImageStep> steps_;
    int quality_ = 80;
    int imageType_ = 0;
};

// Writes an intermediate image synchronously (temporary folder); the result
// is not needed by the callers but returned.
bool WriteIntermediate(const QImage& image, const QString& path, int imageType, int quality);
