// A searchable PDF (each page the image with the recognised text laid
// invisibly over it) written by Tesseract's PDF renderer into a private
// temporary folder, then moved or copied to where the user wants it.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tesseract {
class TessBaseAPI;
class TessPDFRenderer;
}  // namespace tesseract

namespace tessmar {

class SearchablePdf {
public:
    SearchablePdf();
    ~SearchablePdf();
    SearchablePdf(const SearchablePdf&) = delete;
    SearchablePdf& operator=(const SearchablePdf&) = delete;

    // Starts the document in a new temporary folder under `workFolder` (the
    // destination's folder, so the finished file can be renamed into place).
    // `dataPath` is Tesseract's data folder (it holds the PDF font).
    bool begin(const QString& workFolder, const QString& dataPath, const QString& title,
               QString* error);
    // Adds the page the engine has just recognised.
    bool addPage(tesseract::TessBaseAPI* api);
    int pages() const { return pages_; }
    // Ends the document and checks the file; false when nothing usable was
    // written (no page, or a write failed).
    bool finish(QString* error);
    // The finished file, in the temporary folder.
    QString filePath() const { return file_; }

    // Moves the finished file to `destination`, which must not exist (never
    // replaced, even when it appears meanwhile).
    bool moveToNew(const QString& destination, QString* error);
    // Copies the finished file to `destination`, replacing it atomically
    // (for a destination the user has confirmed).
    bool copyTo(const QString& destination, QString* error) const;

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<tesseract::TessPDFRenderer> renderer_;
    QString file_;
    int pages_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace tessmar
