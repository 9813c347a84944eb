// The window of Tessmar: the images on the left, the recognised text of the
// current one on the right, a progress bar while the worker thread
// recognises one image after another, and copying and saving of the text.
#pragma once

#include <QThread>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

#include "ocr_arguments.h"
#include "recognition_run.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace tessmar {

class SearchablePdf;

// Recognises the jobs one after another and writes the searchable PDF into
// a temporary folder as it goes (saving it later is then only a copy).
class RecognitionThread : public QThread {
    Q_OBJECT
public:
    RecognitionThread(Options options, QObject* parent = nullptr);
    ~RecognitionThread() override;
    void cancel() { cancel_ = true; }
    // The finished PDF; only after the thread has finished.
    std::unique_ptr<SearchablePdf> takePdf();
    QString pdfError() const { return pdfError_; }

signals:
    void engineFailed(const QString& message);
    void imageStarted(int index);
    void imageProgress(int index, int percent);
    void imageDone(int index, const tessmar::ImageOutcome& outcome);

protected:
    void run() override;

private:
    void recogniseAll();

    Options options_;
    std::atomic<bool> cancel_{false};
    std::unique_ptr<SearchablePdf> pdf_;
    QString pdfError_;
};

class OcrWindow : public QWidget {
    Q_OBJECT
public:
    explicit OcrWindow(Options options, QWidget* parent = nullptr);
    ~OcrWindow() override;
    void startRecognition();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onEngineFailed(const QString& message);
    void onImageStarted(int index);
    void onImageProgress(int index, int percent);
    void onImageDone(int index, const ImageOutcome& outcome);
    void onRunFinished();
    void showImage(int index);
    void updateButtons();
    void setItemStatus(int index, const QString& status, const QString& colour);
    QString allText() const;
    void copyCurrent();
    void copyAll();
    void saveText();
    void savePdf();
    QString suggestedFolder() const;

    Options options_;
    std::vector<ImageOutcome> outcomes_;
    std::vector<bool> done_;
    RecognitionThread* thread_ = nullptr;
    std::unique_ptr<SearchablePdf> pdf_;
    bool running_ = false;

    QListWidget* list_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* noticeLabel_ = nullptr;
    QLabel* preview_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::vector<QPlainTextEdit*> editors_;
    QProgressBar* progress_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* copyAllButton_ = nullptr;
    QPushButton* saveTextButton_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
};

}  // namespace tessmar

Q_DECLARE_METATYPE(tessmar::ImageOutcome)
