/*
 * Shows the images handed over, runs their recognition on a worker thread and lets the user
 * correct, copy and save the result. startRecognition() creates the worker, which goes through its
 * own copy of the jobs and reports by signals; these are queued to the window's thread, so the
 * widgets are touched only there. The list rows, the editors, outcomes_ and done_ share the job's
 * index. The PDF belongs to the worker until it has finished; then onRunFinished() takes it over
 * and it can be saved.
 */
#include "ocr_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>

#include "PictureReader.h"
#include "searchable_pdf.h"
#include "text_output.h"

namespace tessmar {

namespace {

const char* const kWaitingColour = "#999999";
const char* const kBusyColour = "#28A4FF";
const char* const kDoneColour = "#D5DADF";
const char* const kFailedColour = "#F0686B";

QString tessmarStyleSheet() {
    QFile file(QStringLiteral(":/tessmar/tessmar.qss"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

constexpr int kThumbWidth = 48;
constexpr int kThumbHeight = 64;
constexpr int kPreviewWidth = 300;

// The page scaled into `box`, read from the reduced copy (quick to read) or
// else the original; null when neither can be read.
QImage pagePicture(const ImageJob& job, const QSize& box) {
    PictureReader reader(
        !job.copyPath.isEmpty() && QFileInfo::exists(job.copyPath) ? job.copyPath : job.sourcePath);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return QImage();
    // A 2000 x 3000 page becomes 42 x 64 in the thumbnail box. A 10000 x 20 strip would come out
    // as 48 x 0, so each side is kept at 1 at least.
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

// A small picture of the page for the list; a blank sheet when the image
// cannot be read.
QIcon thumbnail(const ImageJob& job) {
    QPixmap canvas(kThumbWidth, kThumbHeight);
    canvas.fill(Qt::transparent);
    const QImage image = pagePicture(job, QSize(kThumbWidth, kThumbHeight));
    QPainter painter(&canvas);
    if (image.isNull()) {
        painter.setPen(QColor(0x43, 0x4A, 0x52));
        painter.setBrush(QColor(0x2C, 0x31, 0x36));
        // A one pixel outline covers one more pixel than the rectangle's size, so this sheet is 32
        // x 56 and leaves 8 pixels free at the sides and 4 above and below.
        painter.drawRect(QRect(8, 4, kThumbWidth - 17, kThumbHeight - 9));
    } else {
        const QRect target((kThumbWidth - image.width()) / 2, (kThumbHeight - image.height()) / 2,
                           image.width(), image.height());
        painter.drawImage(target, image);
        painter.setPen(QColor(0x43, 0x4A, 0x52));
        painter.drawRect(target.adjusted(0, 0, -1, -1));
    }
    // The painting has to end before the canvas is copied into the icon.
    painter.end();
    QIcon icon(canvas);
    icon.addPixmap(canvas, QIcon::Selected);  // no selection tint over the page
    return icon;
}

// Counts the parts between white space; empty parts at the ends are skipped, so a text of two
// words with a line break after them gives 2 and an empty text 0.
int wordCount(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts).size();
}

}  // namespace

// ---------------------------------------------------------------- worker

RecognitionThread::RecognitionThread(Options options, QObject* parent)
    : QThread(parent), options_(std::move(options)) {}

// A QThread must not be destroyed while it runs. The wait lasts until the worker has seen the
// flag; for a thread that was never started it returns at once.
RecognitionThread::~RecognitionThread() {
    cancel();
    wait();
}

// Leaves pdf_ null, so a second call gives null. The worker uses pdf_ without a lock, which is why
// the thread has to be finished.
std::unique_ptr<SearchablePdf> RecognitionThread::takePdf() {
    return std::move(pdf_);
}

void RecognitionThread::run() {
    // Nothing may leave the thread by an exception.
    try {
        recogniseAll();
    } catch (const std::exception& e) {
        emit engineFailed(tr("The recognition stopped: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        emit engineFailed(tr("The recognition stopped unexpectedly."));
    }
}

// Runs on the worker thread. The run with its engine is a local variable, so it is created, used
// and destroyed on this thread. If it cannot start, no image is tried and engineFailed stands for
// them all.
void RecognitionThread::recogniseAll() {
    RecognitionRun run(options_.language);
    QString error;
    if (!run.start(&error)) {
        emit engineFailed(error);
        return;
    }
    pdf_ = std::make_unique<SearchablePdf>();
    // A missing PDF is no reason to stop: pdf_ becomes null, recognise() below gets a null pointer
    // and the text is still read. The error is kept for the window to show.
    if (!pdf_->begin(QDir::tempPath(), run.engine().dataPath(), QStringLiteral("Tessmar"),
                     &error)) {
        pdfError_ = error;
        pdf_.reset();
    }
    // The flag is looked at before each image and also handed to recognise(). The image being read
    // when it turns true still gets its imageDone; the later ones get no signal.
    for (int i = 0; i < static_cast<int>(options_.images.size()) && !cancel_; ++i) {
        emit imageStarted(i);
        const ImageOutcome outcome = run.recognise(
            options_.images[i], pdf_.get(),
            [this, i](int percent) { emit imageProgress(i, percent); }, &cancel_);
        emit imageDone(i, outcome);
    }
    // Also reached after a cancel, so the PDF is finished with the pages added up to then.
    if (pdf_ && !pdf_->finish(&error)) {
        pdfError_ = error;
        pdf_.reset();
    }
}

// ---------------------------------------------------------------- window

OcrWindow::OcrWindow(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    // A queued signal can carry an ImageOutcome only when the type is registered.
    qRegisterMetaType<tessmar::ImageOutcome>();
    setObjectName(QStringLiteral("TessmarWindow"));
    setWindowTitle(tr("Tessmar - Text recognition"));
    setStyleSheet(tessmarStyleSheet());
    resize(1100, 720);

    const int count = static_cast<int>(options_.images.size());
    outcomes_.resize(count);
    done_.assign(count, false);

    auto* title = new QLabel(tr("Text recognition"), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    auto* language = new QLabel(tr("Language: %1").arg(options_.language), this);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ImageList"));
    list_->setMinimumWidth(240);
    list_->setIconSize(QSize(kThumbWidth, kThumbHeight));
    for (int i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(list_);
        item->setData(Qt::UserRole, i);
        item->setIcon(thumbnail(options_.images[i]));
        outcomes_[i].name = jobName(options_.images[i]);
        setItemStatus(i, tr("Waiting"), QString::fromLatin1(kWaitingColour));
    }

    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("FileLabel"));
    fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLabel_->setWordWrap(true);
    noticeLabel_ = new QLabel(this);
    noticeLabel_->setObjectName(QStringLiteral("NoticeLabel"));
    noticeLabel_->setWordWrap(true);
    noticeLabel_->hide();

    pages_ = new QStackedWidget(this);
    // One editor for each image, so corrections stay when another row is chosen. An editor is
    // read-only until onImageDone() has put recognised text in.
    for (int i = 0; i < count; ++i) {
        auto* editor = new QPlainTextEdit(pages_);
        editor->setObjectName(QStringLiteral("TextPanel"));
        editor->setPlaceholderText(tr("Waiting for the recognition..."));
        editor->setReadOnly(true);
        editors_.push_back(editor);
        pages_->addWidget(editor);
    }

    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("PagePreview"));
    preview_->setFixedWidth(kPreviewWidth);
    preview_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(6);
    rightLayout->addWidget(fileLabel_);
    rightLayout->addWidget(noticeLabel_);
    auto* textRow = new QHBoxLayout;
    textRow->setSpacing(8);
    textRow->addWidget(pages_, 1);
    textRow->addWidget(preview_);
    rightLayout->addLayout(textRow, 1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(list_);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 820});
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(8);

    progress_ = new QProgressBar(this);
    // 100 steps for each image: with three images the range is 0 to 300, and 40% of the second
    // stands at 140. With no image the maximum is still 100, since a range of 0 to 0 would show a
    // busy bar.
    progress_->setRange(0, qMax(1, count) * 100);
    progress_->setValue(0);
    progress_->setTextVisible(true);
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("StatusLabel"));

    copyButton_ = new QPushButton(tr("Copy"), this);
    copyButton_->setToolTip(tr("Copies the text of the image shown"));
    copyAllButton_ = new QPushButton(tr("Copy all"), this);
    copyAllButton_->setToolTip(tr("Copies the text of all images"));
    saveTextButton_ = new QPushButton(tr("Save as text..."), this);
    saveTextButton_->setToolTip(tr("Saves the text of all images in one UTF-8 text file"));
    pdfButton_ = new QPushButton(tr("Searchable PDF..."), this);
    pdfButton_->setToolTip(tr("Saves all images as a PDF with the recognised text laid over them"));
    auto* closeButton = new QPushButton(tr("Close"), this);

    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(language);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(statusLabel_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton_);
    buttons->addWidget(copyAllButton_);
    buttons->addSpacing(12);
    buttons->addWidget(saveTextButton_);
    buttons->addWidget(pdfButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addWidget(splitter, 1);
    layout->addLayout(progressRow);
    layout->addLayout(buttons);

    // Connected only now that the widgets showImage() fills exist: setCurrentRow(0) below calls it
    // for the first image.
    connect(list_, &QListWidget::currentRowChanged, this, &OcrWindow::showImage);
    connect(copyButton_, &QPushButton::clicked, this, &OcrWindow::copyCurrent);
    connect(copyAllButton_, &QPushButton::clicked, this, &OcrWindow::copyAll);
    connect(saveTextButton_, &QPushButton::clicked, this, &OcrWindow::saveText);
    connect(pdfButton_, &QPushButton::clicked, this, &OcrWindow::savePdf);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    list_->setCurrentRow(0);
    // With an empty list no row changes and showImage() does not run, so the buttons are set here.
    updateButtons();
}

OcrWindow::~OcrWindow() {
    if (thread_) {
        thread_->cancel();
        thread_->wait();
    }
}

void OcrWindow::startRecognition() {
    // thread_ stays set after the run, so a window recognises its images once and further calls do
    // nothing.
    if (thread_) return;
    thread_ = new RecognitionThread(options_, this);
    // The signals are emitted on the worker thread while the window lives on another, so Qt queues
    // them and the slots run here in the order of sending.
    connect(thread_, &RecognitionThread::engineFailed, this, &OcrWindow::onEngineFailed);
    connect(thread_, &RecognitionThread::imageStarted, this, &OcrWindow::onImageStarted);
    connect(thread_, &RecognitionThread::imageProgress, this, &OcrWindow::onImageProgress);
    connect(thread_, &RecognitionThread::imageDone, this, &OcrWindow::onImageDone);
    connect(thread_, &QThread::finished, this, &OcrWindow::onRunFinished);
    running_ = true;
    statusLabel_->setText(tr("Loading the language data..."));
    thread_->start(QThread::LowPriority);
    updateButtons();
}

void OcrWindow::closeEvent(QCloseEvent* event) {
    if (thread_ && thread_->isRunning()) {
        statusLabel_->setText(tr("Stopping..."));
        thread_->cancel();
        // Blocks the window until the worker has stopped; the engine polls the flag, so a page
        // need not be read to its end.
        thread_->wait();
    }
    event->accept();
}

void OcrWindow::setItemStatus(int index, const QString& status, const QString& colour) {
    QListWidgetItem* item = list_->item(index);
    if (!item) return;
    // Both values go in with one arg() call, so a file name that contains "%2" is not taken for a
    // placeholder.
    item->setText(QStringLiteral("%1\n%2").arg(outcomes_[index].name, status));
    item->setForeground(QColor(colour));
    item->setToolTip(options_.images[index].sourcePath.isEmpty()
                         ? options_.images[index].copyPath
                         : options_.images[index].sourcePath);
}

// Comes when the engine could not start or an exception ended the run. Images already done keep
// their result; the rest get the message as their error and count as done, which lets showImage()
// report them as failed.
void OcrWindow::onEngineFailed(const QString& message) {
    for (int i = 0; i < static_cast<int>(outcomes_.size()); ++i) {
        if (done_[i]) continue;
        outcomes_[i].error = message;
        done_[i] = true;
        setItemStatus(i, tr("Not recognised"), QString::fromLatin1(kFailedColour));
        editors_[i]->setPlaceholderText(tr("No text: this image could not be recognised."));
    }
    statusLabel_->setText(tr("No text could be recognised."));
    showImage(list_->currentRow());
}

void OcrWindow::onImageStarted(int index) {
    if (index < 0 || index >= static_cast<int>(outcomes_.size())) return;
    setItemStatus(index, tr("Recognising..."), QString::fromLatin1(kBusyColour));
    editors_[index]->setPlaceholderText(tr("Recognising the text..."));
    statusLabel_->setText(tr("Image %1 of %2").arg(index + 1).arg(outcomes_.size()));
    progress_->setValue(index * 100);
}

void OcrWindow::onImageProgress(int index, int percent) {
    if (index < 0 || index >= static_cast<int>(outcomes_.size())) return;
    progress_->setValue(index * 100 + percent);
    setItemStatus(index, tr("Recognising... %1%").arg(percent), QString::fromLatin1(kBusyColour));
}

void OcrWindow::onImageDone(int index, const ImageOutcome& outcome) {
    if (index < 0 || index >= static_cast<int>(outcomes_.size())) return;
    // Stored first, because setItemStatus() and showImage() read the name and the result from
    // outcomes_.
    outcomes_[index] = outcome;
    done_[index] = true;
    progress_->setValue((index + 1) * 100);
    QPlainTextEdit* editor = editors_[index];
    if (outcome.ok) {
        const int words = wordCount(outcome.text);
        const QString status = words == 0   ? tr("No text found")
                               : words == 1 ? tr("1 word")
                                            : tr("%1 words").arg(words);
        setItemStatus(index, outcome.usedCopy ? tr("%1 (reduced copy)").arg(status) : status,
                      QString::fromLatin1(kDoneColour));
        editor->setPlainText(outcome.text.trimmed());
        editor->setReadOnly(false);  // corrections go into Copy and Save
        editor->setPlaceholderText(tr("No text was found on this image."));
    } else if (outcome.cancelled) {
        setItemStatus(index, tr("Stopped"), QString::fromLatin1(kWaitingColour));
        editor->setPlaceholderText(QString());
    } else {
        setItemStatus(index, tr("Not recognised"), QString::fromLatin1(kFailedColour));
        editor->setPlaceholderText(tr("No text: this image could not be recognised."));
    }
    if (list_->currentRow() == index) showImage(index);
    updateButtons();
}

// Called when the thread has finished, however the run ended, which is what takePdf() asks for.
// The bar goes to its maximum after a stop too, and the count tells what was reached: 2 of 3
// images recognised, for example.
void OcrWindow::onRunFinished() {
    running_ = false;
    pdf_ = thread_->takePdf();
    int recognised = 0;
    for (const ImageOutcome& outcome : outcomes_) recognised += outcome.ok ? 1 : 0;
    const int count = static_cast<int>(outcomes_.size());
    progress_->setValue(progress_->maximum());
    if (recognised == count) {
        statusLabel_->setText(count == 1 ? tr("The image was recognised.")
                                         : tr("All %1 images were recognised.").arg(count));
    } else {
        statusLabel_->setText(tr("%1 of %2 images recognised").arg(recognised).arg(count));
    }
    if (!pdf_ && recognised > 0 && !thread_->pdfError().isEmpty()) {
        pdfButton_->setToolTip(tr("No searchable PDF: %1").arg(thread_->pdfError()));
    }
    updateButtons();
}

void OcrWindow::showImage(int index) {
    if (index < 0 || index >= static_cast<int>(outcomes_.size())) return;
    pages_->setCurrentIndex(index);
    const ImageJob& job = options_.images[index];
    // The box is 288 x 600, so an A4 scan of 2480 x 3508 is shown as 288 x 407. The picture is
    // read again from the file each time.
    const QImage picture = pagePicture(job, QSize(kPreviewWidth - 12, 2 * kPreviewWidth));
    if (picture.isNull()) {
        preview_->setPixmap(QPixmap());
        preview_->setText(tr("No picture"));
    } else {
        preview_->setPixmap(QPixmap::fromImage(picture));
    }
    const ImageOutcome& outcome = outcomes_[index];
    // The file the text came from once it is known, before that the original, then the copy; if
    // all are empty the name is shown instead.
    const QString shown = !outcome.usedPath.isEmpty() ? outcome.usedPath
                          : !job.sourcePath.isEmpty() ? job.sourcePath
                                                      : job.copyPath;
    const QString where = QDir::toNativeSeparators(shown);
    if (outcome.ok) {
        fileLabel_->setText(outcome.usedCopy ? tr("Read from the reduced copy %1").arg(where)
                                             : tr("Read from %1").arg(where));
    } else {
        fileLabel_->setText(shown.isEmpty() ? outcome.name : where);
    }
    QString notice;
    bool failure = false;
    // done_ tells a failed image from one that is still waiting. A notice without a failure can
    // also stand beside a recognised text.
    if (done_[index] && !outcome.ok && !outcome.cancelled) {
        notice = tr("Not recognised: %1").arg(outcome.error);
        failure = true;
    } else if (!outcome.notice.isEmpty()) {
        notice = outcome.notice;
    }
    noticeLabel_->setProperty("failure", failure);
    // Style sheet rules that depend on a property are not applied again when its value changes;
    // polishing anew makes the label take its new look.
    noticeLabel_->style()->unpolish(noticeLabel_);
    noticeLabel_->style()->polish(noticeLabel_);
    noticeLabel_->setText(notice);
    noticeLabel_->setVisible(!notice.isEmpty());
    updateButtons();
}

// Copying depends on results that are there, so it is possible during the run, while the PDF has
// to wait for its end. pdf_ is null before that and stays so if the PDF failed.
void OcrWindow::updateButtons() {
    const int current = list_->currentRow();
    bool anyText = false;
    for (size_t i = 0; i < outcomes_.size(); ++i) anyText = anyText || outcomes_[i].ok;
    const bool currentText =
        current >= 0 && current < static_cast<int>(outcomes_.size()) && outcomes_[current].ok;
    copyButton_->setEnabled(currentText);
    copyAllButton_->setEnabled(anyText);
    saveTextButton_->setEnabled(anyText);
    pdfButton_->setEnabled(!running_ && pdf_ != nullptr);
}

// Takes the text from the editors, so corrections are in it, and leaves out images without a
// result. Headings depend on the number of images, not of results: of two images with one
// recognised, its text still gets "=== name ===". The text ends with a line break.
QString OcrWindow::allText() const {
    QStringList parts;
    const bool several = outcomes_.size() > 1;
    for (size_t i = 0; i < outcomes_.size(); ++i) {
        if (!outcomes_[i].ok) continue;
        const QString text = editors_[i]->toPlainText();
        parts << (several ? QStringLiteral("=== %1 ===\n%2").arg(outcomes_[i].name, text) : text);
    }
    return parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n");
}

void OcrWindow::copyCurrent() {
    const int current = list_->currentRow();
    if (current < 0 || current >= static_cast<int>(editors_.size()) || !outcomes_[current].ok)
        return;
    QApplication::clipboard()->setText(editors_[current]->toPlainText());
    statusLabel_->setText(tr("The text of %1 was copied.").arg(outcomes_[current].name));
}

void OcrWindow::copyAll() {
    QApplication::clipboard()->setText(allText());
    statusLabel_->setText(tr("The text of all images was copied."));
}

QString OcrWindow::suggestedFolder() const {
    for (const ImageJob& job : options_.images) {
        const QFileInfo original(job.sourcePath);
        // The first original whose folder still exists decides, even if the file itself is gone; a
        // job without a source path is passed over. With none, the documents folder is offered.
        if (!job.sourcePath.isEmpty() && original.absoluteDir().exists()) {
            return original.absolutePath();
        }
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void OcrWindow::saveText() {
    const QString name = outcomes_.empty() ? QStringLiteral("text") : outcomes_.front().name;
    // The dialog itself asks before an existing file is replaced.
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save as text"), QDir(suggestedFolder()).filePath(name + QStringLiteral(".txt")),
        tr("Text files (*.txt)"));
    if (path.isEmpty()) return;
    QString error;
    if (!saveTextFile(path, allText(), &error)) {
        QMessageBox::warning(this, tr("Save as text"), tr("The text was not saved: %1").arg(error));
        return;
    }
    statusLabel_->setText(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
}

// Copies the PDF the worker made, so corrections typed into the editors are not in it. pdf_ is
// kept and can be saved again under another name.
void OcrWindow::savePdf() {
    if (!pdf_) return;
    const QString name = outcomes_.empty() ? QStringLiteral("text") : outcomes_.front().name;
    QString path = QFileDialog::getSaveFileName(
        this, tr("Searchable PDF"), QDir(suggestedFolder()).filePath(name + QStringLiteral(".pdf")),
        tr("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    QString error;
    if (!pdf_->copyTo(path, &error)) {
        QMessageBox::warning(this, tr("Searchable PDF"),
                             tr("The PDF was not saved: %1").arg(error));
        return;
    }
    statusLabel_->setText(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
}

}  // namespace tessmar
