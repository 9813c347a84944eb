// Tesseract behind a small interface: one engine per thread, initialised
// once for a language set, then one page after another.
#pragma once

#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

namespace tessmar {

class SearchablePdf;

struct PageText {
    bool ok = false;
    bool cancelled = false;
    QString text;  // UTF-8 text as recognised, lines and paragraphs kept
    int meanConfidence = 0;
    QString error;
};

class OcrEngine {
public:
    OcrEngine();
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // Loads the language data ("eng", "eng+deu", ...) from Tesseract's data
    // folder (TESSDATA_PREFIX or the system's). False with a message when a
    // language is not installed.
    bool init(const QString& language, QString* error);
    bool ready() const { return ready_; }
    QString language() const { return language_; }
    // The data folder in use (the PDF writer takes its font from there).
    QString dataPath() const;

    // Recognises one page. `inputName` is the file the image came from (the
    // PDF embeds JPEG files from it as they are). When `pdf` is given, the
    // page is added to it. `progress` gets 0..100 during word recognition;
    // `cancel` is polled and stops the page when it turns true.
    PageText recognise(const QImage& image, const QString& inputName, SearchablePdf* pdf,
                       const std::function<void(int)>& progress = {},
                       const std::atomic<bool>* cancel = nullptr);

    // Installed languages in the data folder (after init).
    QStringList availableLanguages() const;

private:
    std::unique_ptr<tesseract::TessBaseAPI> api_;
    bool ready_ = false;
    QString language_;
};

// A resolution that makes the longer side of the image as long as an A4
// page: what the PDF page size and Tesseract's size filters go by.
int assumedResolution(int width, int height);

}  // namespace tessmar
