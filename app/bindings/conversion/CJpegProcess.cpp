// CJpegProcess: loading the converters and filling their path table.
#include "CJpegProcess.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstring>
#include <memory>
#include <vector>

#include "LibrarySymbol.h"
#include "LogCategories.h"
#include "vellora/library_name.h"

namespace {

// The zero-filled table of kMaxFiles entries of kEntryBytes bytes, with one
// pointer per used entry. Empty (no pointers) when the list does not fit.
class PathTable {
public:
    explicit PathTable(const QStringList& files) {
        if (files.isEmpty() || files.size() > CJpegProcess::kMaxFiles) {
            qCDebug(lcExport) << "Path table: cannot hold" << files.size() << "paths";
            return;
        }
        // The closing () zeroes the whole block of 512 × 512 = 262,144 bytes, so each copied path
        // is already followed by its zero byte.
        buffer_.reset(new char[std::size_t(CJpegProcess::kMaxFiles) * CJpegProcess::kEntryBytes]());
        for (int i = 0; i < files.size(); ++i) {
            const QByteArray bytes = files.at(i).toLocal8Bit();
            // A path of 511 bytes fits with its terminator, one of 512 does not. A zero byte
            // inside a path would make the converter read a shortened name.
            if (bytes.size() >= CJpegProcess::kEntryBytes || bytes.contains('\0')) {
                qCDebug(lcExport) << "Path table: path too long for its entry:" << files.at(i);
                // One bad path refuses the whole list, because valid() looks only at the pointers;
                // otherwise the document would silently lack a page.
                pointers_.clear();
                return;
            }
            char* entry = buffer_.get() + std::size_t(i) * CJpegProcess::kEntryBytes;
            std::memcpy(entry, bytes.constData(), std::size_t(bytes.size()));
            pointers_.push_back(entry);
        }
    }
    bool valid() const { return !pointers_.empty(); }
    // The pointers lead into buffer_, so the table has to outlive the converter call that uses
    // them.
    const char* const* data() const { return pointers_.data(); }
    int32_t count() const { return static_cast<int32_t>(pointers_.size()); }

private:
    std::unique_ptr<char[]> buffer_;
    std::vector<const char*> pointers_;
};

}  // namespace

CJpegProcess::CJpegProcess(const QString& libraryDir, QObject* parent)
    : QObject(parent), libraryDir_(libraryDir) {
    // A failed load does not stop construction: the object exists with IsLoaded() false, and a
    // conversion without its entry point returns -1.
    if (Load() >= 0)
        loaded_ = true;
    else
        qCDebug(lcExport) << "Can not load image process core";
}

QString CJpegProcess::PdfLibraryName() {
    return QString::fromStdString(vellora::libraryFileName("Carvelle"));
}

QString CJpegProcess::WordLibraryName() {
    return QString::fromStdString(vellora::libraryFileName("Dumarin"));
}

// The PDF converter comes first, and each failure returns at once. After -6 or -7 convertPdf_ is
// already set, so ToPdf still works although IsLoaded() is false; after -4 or -5 the Word library
// has not been tried.
int CJpegProcess::Load() {
    const QString dir =
        libraryDir_.isEmpty() ? QCoreApplication::applicationDirPath() : libraryDir_;
    // Libraries stay loaded: the converters keep process-wide state.
    pdfLibrary_.setFileName(dir + QLatin1Char('/') + PdfLibraryName());
    if (!pdfLibrary_.load()) {
        qCDebug(lcExport) << (QStringLiteral("Can not load ") + PdfLibraryName() +
                              QStringLiteral("!\n\r"));
        return -4;
    }
    if (!ResolveSymbol(pdfLibrary_, "ZELK_ConvertPDF", convertPdf_, lcExport())) return -5;
    wordLibrary_.setFileName(dir + QLatin1Char('/') + WordLibraryName());
    if (!wordLibrary_.load()) {
        qCDebug(lcExport) << (QStringLiteral("Can not load ") + WordLibraryName() +
                              QStringLiteral("!\n\r"));
        return -6;
    }
    if (!ResolveSymbol(wordLibrary_, "ZELK_Dumarin", convertWord_, lcExport())) return -7;
    return 1;
}

int CJpegProcess::ToPdf(const QStringList& files, const QString& outputPath) {
    if (convertPdf_ == nullptr || files.isEmpty()) return -1;
    const PathTable table(files);
    if (!table.valid()) return -1;
    // The encoded path needs a named variable: constData() points into it and must stay valid
    // until the converter returns.
    const QByteArray output = outputPath.toLocal8Bit();
    qCDebug(lcExport) << "Start to Process PDF!";
    // The converter gets the pointer table and its count, so it sees just the used entries, in the
    // order of the list. Its result goes back to the caller unchanged, negative values included.
    const int result = convertPdf_(table.data(), table.count(), 8.27, 11.69, output.constData());
    qCDebug(lcExport) << "Ret PDF:" << result;
    return result;
}

int CJpegProcess::ToWord(const QStringList& files, const QString& outputPath) {
    if (convertWord_ == nullptr || files.isEmpty()) return -1;
    // Paths keep their "/" separators: on this platform a "\" would name
    // another file.
    const PathTable table(files);
    // As in ToPdf, an unusable table gives -1 before the converter is called, so that -1 need not
    // come from the library.
    if (!table.valid()) return -1;
    const QByteArray output = outputPath.toLocal8Bit();
    const int result = convertWord_(table.data(), table.count(), 0, output.constData());
    qCDebug(lcExport) << "Ret Word:" << result;
    return result;
}
