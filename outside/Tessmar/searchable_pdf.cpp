/*
 * Writes a PDF page by page through Tesseract's renderer, checks the result and delivers it. The
 * calls go in the order begin(), addPage() for each page, finish(), then copyTo() or moveToNew().
 * A live renderer_ means the document is open; finish() drops it and sets finished_, which both
 * delivery methods require.
 */
#include "searchable_pdf.h"

#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tessmar {

namespace {
QString tr(const char* text) {
    return QCoreApplication::translate("tessmar::Pdf", text);
}
}  // namespace

SearchablePdf::SearchablePdf() = default;
// Defined here because the header only forward-declares the renderer, and unique_ptr needs the
// complete type to delete it.
SearchablePdf::~SearchablePdf() = default;

bool SearchablePdf::begin(const QString& workFolder, const QString& dataPath, const QString& title,
                          QString* error) {
    // QTemporaryDir replaces the XXXXXX with random characters and removes the folder with its
    // contents when this object goes.
    folder_ = std::make_unique<QTemporaryDir>(
        QDir(workFolder).filePath(QStringLiteral(".Tessmar-XXXXXX")));
    if (!folder_->isValid()) {
        if (error) *error = tr("cannot create a temporary folder in %1").arg(workFolder);
        folder_.reset();
        return false;
    }
    // The renderer adds ".pdf" to the name it is given, so it gets the bare base while file_ holds
    // the full name.
    const QString base = QDir(folder_->path()).filePath(QStringLiteral("document"));
    file_ = base + QStringLiteral(".pdf");
    const QByteArray baseName = QFile::encodeName(base);
    const QByteArray data = QFile::encodeName(dataPath);
    renderer_ =
        std::make_unique<tesseract::TessPDFRenderer>(baseName.constData(), data.constData());
    if (!renderer_->happy() || !renderer_->BeginDocument(title.toUtf8().constData())) {
        if (error) *error = tr("cannot write %1").arg(file_);
        renderer_.reset();
        return false;
    }
    return true;
}

bool SearchablePdf::addPage(tesseract::TessBaseAPI* api) {
    if (!renderer_ || finished_) return false;
    if (!renderer_->AddImage(api)) {
        // The flag stays set, so one failed page makes finish() fail even if later pages succeed.
        failed_ = true;
        return false;
    }
    ++pages_;
    return true;
}

bool SearchablePdf::finish(QString* error) {
    if (!renderer_) {
        if (error) *error = tr("the PDF was not started");
        return false;
    }
    // The document is ended before the renderer is destroyed, since ending it writes the closing
    // parts of the PDF.
    const bool ended = renderer_->EndDocument() && renderer_->happy();
    renderer_.reset();  // closes the file
    finished_ = true;
    if (pages_ == 0) {
        if (error) *error = tr("no page was recognised, so no PDF was written");
        return false;
    }
    if (!ended || failed_) {
        if (error) *error = tr("writing the PDF failed");
        return false;
    }
    QFile file(file_);
    // The minimum size also keeps the seek below from going negative.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 64 || !file.read(5).startsWith("%PDF-")) {
        if (error) *error = tr("writing the PDF failed");
        return false;
    }
    // A complete PDF ends with %%EOF; reading 16 bytes leaves room for line ends after the marker.
    file.seek(file.size() - 16);
    if (!file.read(16).contains("%%EOF")) {
        if (error) *error = tr("writing the PDF failed (incomplete file)");
        return false;
    }
    return true;
}

bool SearchablePdf::moveToNew(const QString& destination, QString* error) {
    if (!finished_ || file_.isEmpty()) return false;
    // This gives the clearer message; a file that appears after the check is still refused by the
    // rename.
    if (QFileInfo::exists(destination)) {
        if (error) *error = tr("%1 already exists; it is not overwritten").arg(destination);
        return false;
    }
    // QFile::rename never replaces an existing file.
    QFile file(file_);
    // file_ keeps the old path after a move, so a copyTo() has to come first.
    if (!file.rename(destination)) {
        if (error) *error = tr("cannot write %1: %2").arg(destination, file.errorString());
        return false;
    }
    return true;
}

bool SearchablePdf::copyTo(const QString& destination, QString* error) const {
    QFile source(file_);
    if (!finished_ || !source.open(QIODevice::ReadOnly)) {
        if (error) *error = tr("the PDF is not ready");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the destination on commit, so an early
    // return leaves an existing file as it was.
    QSaveFile target(destination);
    if (!target.open(QIODevice::WriteOnly)) {
        if (error) *error = tr("cannot write %1: %2").arg(destination, target.errorString());
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) break;
        if (target.write(chunk) != chunk.size()) break;
    }
    // If the write of the last chunk fails, the source is already at its end, but commit() still
    // fails because QSaveFile remembers the write error.
    if (!source.atEnd() || !target.commit()) {
        if (error) *error = tr("cannot write %1: %2").arg(destination, target.errorString());
        return false;
    }
    return true;
}

}  // namespace tessmar
