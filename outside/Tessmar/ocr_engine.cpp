/*
 * Turns one image at a time into text through Tesseract and, when asked, into a page of a
 * searchable PDF. init() has to succeed first; until then recognise() returns an error and no
 * text. For a page, a grey picture goes to the engine and a colour one is set aside for the PDF,
 * while the caller's progress function and cancel flag reach the engine through a MonitorContext
 * on the stack. Once the recognition has run, the page's data is cleared and the language data
 * stays loaded for the next page.
 */
#include "ocr_engine.h"

#include <allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "image_pix.h"
#include "searchable_pdf.h"

namespace tessmar {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tessmar::Engine", text);
}

struct MonitorContext {
    const std::function<void(int)>* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    int last = -1;
};

// last starts at -1, so a first value of 0 is passed on too; after that the caller hears only of
// changes, however often Tesseract calls.
bool onProgress(tesseract::ETEXT_DESC* monitor, int, int, int, int) {
    auto* context = static_cast<MonitorContext*>(monitor->cancel_this);
    if (context && context->progress && *context->progress && monitor->progress != context->last) {
        context->last = monitor->progress;
        (*context->progress)(std::clamp<int>(monitor->progress, 0, 100));
    }
    return true;
}

bool onCancel(void* data, int) {
    auto* context = static_cast<MonitorContext*>(data);
    return context && context->cancel && context->cancel->load();
}

}  // namespace

int assumedResolution(int width, int height) {
    const double longSide = std::max(width, height);
    // 3508 / 11.69 gives 300 ppi for a 2480 x 3508 scan; 800 pixels would give 68, which is raised
    // to 70.
    const int ppi = static_cast<int>(std::lround(longSide / 11.69));
    return std::clamp(ppi, 70, 2400);
}

OcrEngine::OcrEngine() : api_(std::make_unique<tesseract::TessBaseAPI>()) {}

OcrEngine::~OcrEngine() {
    if (api_) api_->End();
}

bool OcrEngine::init(const QString& language, QString* error) {
    // A failed reload leaves the engine not ready, even if an earlier one had succeeded.
    ready_ = false;
    language_ = language;
    // nullptr: TESSDATA_PREFIX, else the folder the library was built for
    // (Debian: /usr/share/tesseract-ocr/5/tessdata).
    const QByteArray lang = language.toUtf8();
    if (api_->Init(nullptr, lang.constData(), tesseract::OEM_DEFAULT) != 0) {
        if (error) {
            const QString folder =
                QString::fromLocal8Bit(api_->GetDatapath() ? api_->GetDatapath() : "");
            *error = tr("Language data \"%1\" is not installed%2. Install the Tesseract language "
                        "package (for example tesseract-ocr-eng) or set TESSDATA_PREFIX.")
                         .arg(language,
                              folder.isEmpty() ? QString() : tr(" (looked in %1)").arg(folder));
        }
        api_->End();
        return false;
    }
    // Document pages: columns, paragraphs and headings found automatically,
    // no orientation detection (the data for it is optional).
    api_->SetPageSegMode(tesseract::PSM_AUTO);
    ready_ = true;
    return true;
}

QString OcrEngine::dataPath() const {
    const char* path = api_->GetDatapath();
    return path ? QString::fromLocal8Bit(path) : QString();
}

QStringList OcrEngine::availableLanguages() const {
    QStringList result;
    if (!ready_) return result;
    std::vector<std::string> languages;
    api_->GetAvailableLanguagesAsVector(&languages);
    for (const std::string& l : languages) result << QString::fromStdString(l);
    return result;
}

PageText OcrEngine::recognise(const QImage& image, const QString& inputName, SearchablePdf* pdf,
                              const std::function<void(int)>& progress,
                              const std::atomic<bool>* cancel) {
    PageText page;
    if (!ready_) {
        page.error = tr("the recognition engine is not ready");
        return page;
    }
    PixPtr grey = greyPix(image);
    if (!grey) {
        page.error = tr("not enough memory for the image");
        return page;
    }
    const int ppi = assumedResolution(image.width(), image.height());
    pixSetResolution(grey.get(), ppi, ppi);
    api_->SetImage(grey.get());
    api_->SetSourceResolution(ppi);
    const QByteArray name = QFile::encodeName(inputName);
    api_->SetInputName(name.constData());
    // SetImage() has already made the grey picture the input image, so this replacement must come
    // after it; without a colour picture the grey one stays.
    if (pdf) {
        // The PDF shows the picture in colour; the engine reads the grey one.
        PixPtr colour = colourPix(image);
        if (colour) {
            pixSetResolution(colour.get(), ppi, ppi);
            // The engine takes over the reference it is given.
            api_->SetInputImage(pixClone(colour.get()));
        }
    }

    MonitorContext context;
    context.progress = &progress;
    context.cancel = cancel;
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &onCancel;
    monitor.cancel_this = &context;
    monitor.progress_callback2 = &onProgress;
    const int status = api_->Recognize(&monitor);
    // Asked before the status, so that a stopped page counts as cancelled whatever Recognize()
    // returned; a page finished just as the flag turned true is dropped too.
    if (cancel && cancel->load()) {
        page.cancelled = true;
        page.error = tr("cancelled");
        api_->Clear();
        return page;
    }
    if (status != 0) {
        page.error = tr("the recognition failed");
        api_->Clear();
        return page;
    }
    // The caller owns the array GetUTF8Text() returns and has to free it with delete[].
    std::unique_ptr<char[]> text(api_->GetUTF8Text());
    page.text = text ? QString::fromUtf8(text.get()) : QString();
    page.meanConfidence = api_->MeanTextConf();
    page.ok = true;
    // Reads the results out of the engine, so it comes before Clear(). A failure leaves ok true:
    // the text is still returned and only error tells of the PDF.
    if (pdf && !pdf->addPage(api_.get())) {
        page.error = tr("the page could not be added to the PDF");
    }
    api_->Clear();
    return page;
}

}  // namespace tessmar
