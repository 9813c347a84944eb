// Reading of one picture file with the checks done before decoding.
#include "PictureReader.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>
#include <turbojpeg.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "vellora/picture_bound.h"

namespace {

// Examines a picture file in stages, from file kind through declared size to full decoding, so
// that an oversized picture is refused before its pixels are allocated. size(), format() and
// read() all pass through check(), which does its work once and leaves the outcome in problem_ and
// error_ by way of fail(). Qt's reader produces the image, while TurboJPEG supplies the declared
// size of a JPEG and a separate decode that looks for damage. Since read() can record a problem
// too, size and format have to be asked for before it.
QString tr(const char* text) {
    return QCoreApplication::translate("PictureReader", text);
}

bool startsAsJpeg(const uchar* data, qint64 size) {
    // The length is tested first, so an empty or unmapped file, whose data pointer is null, is
    // never dereferenced.
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

struct TurboJpegDeleter {
    void operator()(void* handle) const {
        if (handle) tjDestroy(handle);
    }
};
using TurboJpeg = std::unique_ptr<void, TurboJpegDeleter>;

// The file's bytes, mapped where possible.
class FileBytes {
public:
    explicit FileBytes(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly)) return;
        size_ = file_.size();
        data_ = size_ > 0 ? file_.map(0, size_) : nullptr;
        // When mapping fails the whole file is read instead, and size_ then follows the bytes
        // really obtained. An empty file takes neither path and keeps a null pointer. Either way
        // the pointer from data() is valid only while this object lives.
        if (!data_ && size_ > 0) {
            copy_ = file_.readAll();
            data_ = reinterpret_cast<const uchar*>(copy_.constData());
            size_ = copy_.size();
        }
    }
    bool opened() const { return file_.isOpen(); }
    QString errorString() const { return file_.errorString(); }
    const uchar* data() const { return data_; }
    // Reports zero whenever there is no data, so a null pointer never comes with a positive
    // length.
    qint64 size() const { return data_ ? size_ : 0; }

private:
    QFile file_;
    QByteArray copy_;
    const uchar* data_ = nullptr;
    qint64 size_ = 0;
};

// libjpeg's first warning for a JPEG that decodes with corrupt or missing
// data; empty when it decodes cleanly. Decoding at an eighth of the size
// still reads every coded block, so every fault of the data shows.
QString jpegDamage(const uchar* data, qint64 size, int width, int height, int colourSpace) {
    TurboJpeg decoder(tjInitDecompress());
    if (!decoder) return QString();
    // TurboJPEG cannot turn CMYK or YCCK data into grey, so those decode to four bytes per pixel;
    // the others need only one.
    const int pixelFormat =
        colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK ? TJPF_CMYK : TJPF_GRAY;
    // Rounded up as TurboJPEG rounds its scaled sizes: a width of 100 gives 13. With 12 even the
    // one-eighth scale would not fit, and the call would fail without testing the data.
    const int smallWidth = (width + 7) / 8;
    const int smallHeight = (height + 7) / 8;
    QByteArray pixels(static_cast<int>(qint64(smallWidth) * smallHeight * tjPixelSize[pixelFormat]),
                      '\0');
    const int result = tjDecompress2(decoder.get(), data, static_cast<unsigned long>(size),
                                     reinterpret_cast<unsigned char*>(pixels.data()), smallWidth, 0,
                                     smallHeight, pixelFormat, 0);
    if (result == 0) return QString();
    const QString message = QString::fromLocal8Bit(tjGetErrorStr2(decoder.get()));
    // Notes about the JFIF header or a thumbnail say nothing about the picture.
    if (tjGetErrorCode(decoder.get()) == TJERR_WARNING &&
        message.startsWith(QLatin1String("Warning")))
        return QString();
    return message;
}

}  // namespace

PictureReader::PictureReader(const QString& path) : path_(path) {}

// Returns false so that a check can record its problem and leave in one statement. A later call
// replaces the earlier problem.
bool PictureReader::fail(Problem problem, const QString& error) {
    problem_ = problem;
    error_ = error;
    return false;
}

bool PictureReader::check() {
    if (checked_) return problem_ == NoProblem;
    // Set before the tests so that a failure is remembered as well, and later calls return the
    // same answer without touching the file.
    checked_ = true;
    // Examined before it is opened: opening a named pipe waits for a writer.
    struct stat status {};
    if (::stat(QFile::encodeName(path_).constData(), &status) != 0) {
        // Saved at once, because the translation and string calls below may change errno.
        const int error = errno;
        return fail(
            Missing,
            error == ENOENT
                ? tr("does not exist")
                : tr("cannot be examined (%1)").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    if (S_ISDIR(status.st_mode)) return fail(Directory, tr("is a directory"));
    // stat follows symbolic links, so a link to a regular file passes.
    if (!S_ISREG(status.st_mode)) return fail(SpecialFile, tr("is not a regular file"));

    const FileBytes bytes(path_);
    if (!bytes.opened()) return fail(Missing, tr("cannot be opened (%1)").arg(bytes.errorString()));
    const auto tooLarge = [this](qint64 width, qint64 height) {
        return fail(TooLarge,
                    tr("declares %1 x %2 pixels, more than the %3 megapixels a picture may have")
                        .arg(width)
                        .arg(height)
                        .arg(vellora::kMaxPicturePixels / 1000000));
    };
    jpeg_ = startsAsJpeg(bytes.data(), bytes.size());
    if (jpeg_) {
        // The frame header as libjpeg reads it.
        TurboJpeg decoder(tjInitDecompress());
        // The sizes stay zero if there is no decoder or the header gives none; the bound test is
        // then skipped and the size from Qt's reader is tested further down.
        int width = 0, height = 0, subsampling = 0, colourSpace = 0;
        // A warning, or a sampling layout TurboJPEG has no name for, fails the
        // call but still gives the size.
        if (decoder) {
            tjDecompressHeader3(decoder.get(), bytes.data(),
                                static_cast<unsigned long>(bytes.size()), &width, &height,
                                &subsampling, &colourSpace);
        }
        // Testing for positive values first keeps a negative size from becoming a huge number in
        // the unsigned cast.
        if (width > 0 && height > 0 &&
            !vellora::withinPictureBound(static_cast<uint64_t>(width),
                                         static_cast<uint64_t>(height))) {
            return tooLarge(width, height);
        }
    }
    reader_.setFileName(path_);
    size_ = reader_.size();
    // Covers the other formats, and JPEGs for which TurboJPEG gave no size. For example, 20000 x
    // 10000 is 200 megapixels and is refused.
    if (size_.isValid() && !vellora::withinPictureBound(static_cast<uint64_t>(size_.width()),
                                                        static_cast<uint64_t>(size_.height()))) {
        return tooLarge(size_.width(), size_.height());
    }
    // Some formats cannot tell their size before decoding. Such a file passes if the reader can
    // read it, and size() then returns an invalid size although no problem is recorded.
    if (!size_.isValid() && !reader_.canRead()) {
        return fail(Unreadable, tr("cannot read the image (%1)").arg(reader_.errorString()));
    }
    return true;
}

QSize PictureReader::size() {
    return check() ? size_ : QSize();
}

QByteArray PictureReader::format() {
    return check() ? reader_.format() : QByteArray();
}

QImage PictureReader::read() {
    if (!check()) return QImage();
    QString damage;
    if (jpeg_) {
        // Opened again because the bytes used in check() were released when it returned.
        const FileBytes bytes(path_);
        TurboJpeg decoder(tjInitDecompress());
        int width = 0, height = 0, subsampling = 0, colourSpace = 0;
        if (decoder) {
            tjDecompressHeader3(decoder.get(), bytes.data(),
                                static_cast<unsigned long>(bytes.size()), &width, &height,
                                &subsampling, &colourSpace);
        }
        if (width > 0 && height > 0)
            damage = jpegDamage(bytes.data(), bytes.size(), width, height, colourSpace);
    }
    const QImage image = reader_.read();
    // A null image is reported as unreadable even if damage was found, since there is no picture
    // to hand back.
    if (image.isNull()) {
        fail(Unreadable, tr("cannot read the image (%1)").arg(reader_.errorString()));
        return QImage();
    }
    // Recorded only once an image exists, which is still returned. From here check() returns
    // false, so a second read() gives a null image.
    if (!damage.isEmpty()) fail(Damaged, tr("is a damaged JPEG (%1)").arg(damage));
    return image;
}
