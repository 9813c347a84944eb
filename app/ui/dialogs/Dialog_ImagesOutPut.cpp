// Dialog_ImagesOutPut: list handling, preview, rotation and the export run.
#include "Dialog_ImagesOutPut.h"
#include "LogCategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "ExportWorker.h"
#include "FreeFileName.h"
#include "PictureReader.h"
#include "StyleSheet.h"
#include "VelloraResources.h"

namespace {

// Longest side of a preview in pixels; the label is 162 wide and high, which leaves one pixel on
// each side.
constexpr int kPreviewSide = 160;

// The fallback matters because callers append to the result: an empty directory plus "/tmp" would
// name a folder at the file system's root.
QString programDir() {
    const QString dir = QCoreApplication::applicationDirPath();
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

QPushButton* iconButton(QWidget* parent, const char* name, const QString& icon,
                        const QString& tip) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    // Without focus on the buttons, the keyboard stays with the list while they are clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// Any mode other than 1 becomes 0, so the rest of the class can test for 0 alone. The opener and
// the two choosers are plain functions that the setters can replace. From here on the list is
// edited through the button slots, Handle_BtnOneKeyoutput hands it to a worker thread, and
// onWorkerFinished brings the dialog back to rest.
Dialog_ImagesOutPut::Dialog_ImagesOutPut(QWidget* parent, const QString& baseDir, int mode)
    : QDialog(parent),
      mode_(mode == 1 ? 1 : 0),
      baseDir_(baseDir),
      tempFolder_(programDir() + QStringLiteral("/tmp")),
      opener_([](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }),
      chooseFiles_([](QWidget* owner, const QString& startDir) {
          return QFileDialog::getOpenFileNames(
              owner, QStringLiteral("Select Image File"), startDir,
              QStringLiteral("Images (*.png *.bmp *.tif *.tiff *.gif *.jpg)"), nullptr,
              QFileDialog::ReadOnly);
      }),
      chooseFolder_([](QWidget* owner, const QString& startDir) {
          return QFileDialog::getExistingDirectory(
              owner, QStringLiteral("Change folder"), startDir,
              QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
      }) {
    // Has to come before buildWidgets, which loads its icons from resource paths.
    VelloraResources::Init();
    // A frameless window has no title bar, which is why the dialog has its own title and close
    // button and is moved through the mouse handlers.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowOpacity(0.95);
    setWindowTitle(QStringLiteral("Dialog"));
    buildWidgets();

    // The stamp is the time the dialog was opened, not the time of the export.
    outputLine_->setText(QDir::toNativeSeparators(
        ProposedOutputPath(baseDir_, mode_, QDateTime::currentDateTime())));
    titleLabel_->setText(mode_ == 0 ? tr("导出PDF") : tr("导出Word"));

    connect(addButton_, &QPushButton::clicked, this, &Dialog_ImagesOutPut::Handle_BtnAddClick);
    connect(removeButton_, &QPushButton::clicked, this,
            &Dialog_ImagesOutPut::Handle_BtnRemoveClick);
    connect(upButton_, &QPushButton::clicked, this, &Dialog_ImagesOutPut::Handle_BtnUpClick);
    connect(downButton_, &QPushButton::clicked, this, &Dialog_ImagesOutPut::Handle_BtnDownClick);
    connect(clearButton_, &QPushButton::clicked, this, &Dialog_ImagesOutPut::Handle_BtnClearClick);
    connect(rotateButton_, &QPushButton::clicked, this,
            &Dialog_ImagesOutPut::Handle_BtnRotateClick);
    connect(changeDirButton_, &QPushButton::clicked, this,
            &Dialog_ImagesOutPut::Handle_BtnChangeDir);
    connect(oneKeyButton_, &QPushButton::clicked, this,
            &Dialog_ImagesOutPut::Handle_BtnOneKeyoutput);
    connect(list_, &QListWidget::itemClicked, this,
            &Dialog_ImagesOutPut::Handle_QListWidgetItemClick);
    connect(closeButton_, &QPushButton::clicked, this, &Dialog_ImagesOutPut::Handle_CloseDialog);

    setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Dialog_PDF.css")));
}

// The worker is a child of the dialog and would be deleted with it, and destroying a QThread that
// still runs ends the program. Closing down can therefore block until the document is written.
Dialog_ImagesOutPut::~Dialog_ImagesOutPut() {
    // The converter cannot be interrupted; the dialog waits for it.
    if (worker_ != nullptr) worker_->wait();
}

void Dialog_ImagesOutPut::buildWidgets() {
    setObjectName(QStringLiteral("Dialog_ImagesOutPut"));
    setAttribute(Qt::WA_StyledBackground);  // the sheet's rim on the frameless window
    const QString res = QStringLiteral(":/new/prefix1/Res/Export/");

    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName(QStringLiteral("pQlbl_Title"));
    closeButton_ = iconButton(
        this, "pQbtn_Close", QStringLiteral(":/new/prefix1/Res/Title/Title_Close.png"), tr("关闭"));
    promptLabel_ = new QLabel(tr("请添加需要导出的图片:"), this);
    promptLabel_->setObjectName(QStringLiteral("pQlbl_Prompt"));

    addButton_ =
        iconButton(this, "pQbtn_Add", res + QStringLiteral("Add.png"), tr("添加需要导出的图片"));
    removeButton_ = iconButton(this, "pQbtn_Remove", res + QStringLiteral("Remove.png"),
                               tr("从列表中删除指定图片"));
    upButton_ = iconButton(this, "pQbtn_Up", res + QStringLiteral("Up.png"), tr("上移位置"));
    downButton_ = iconButton(this, "pQbtn_Down", res + QStringLiteral("Down.png"), tr("下移位置"));
    clearButton_ =
        iconButton(this, "pQbtn_Clear", res + QStringLiteral("Clear.png"), tr("清空列表"));
    rotateButton_ =
        iconButton(this, "pQbtn_Rotate", res + QStringLiteral("Rotate.png"), tr("右转图片"));
    // The property is there for the style sheet to select on. It is set before the constructor
    // applies the sheet, as a later change would not restyle the buttons by itself.
    for (QPushButton* b :
         {addButton_, removeButton_, upButton_, downButton_, clearButton_, rotateButton_})
        b->setProperty("toolButton", true);
    closeButton_->setProperty("toolButton", true);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("pQlist_Files"));
    // Several entries can be selected: remove and rotate act on all of them, while moving takes
    // only the topmost.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Long paths lose their middle, not the file name.
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("pQlbl_Preview"));
    preview_->setFixedSize(kPreviewSide + 2, kPreviewSide + 2);
    preview_->setAlignment(Qt::AlignCenter);

    outputLine_ = new QLineEdit(this);
    outputLine_->setObjectName(QStringLiteral("pQedit_OutputPath"));
    outputLine_->setToolTip(tr("当前文档生成的路径"));
    changeDirButton_ = new QPushButton(tr("改变文件夹"), this);
    changeDirButton_->setObjectName(QStringLiteral("pQbtn_ChangeDir"));
    changeDirButton_->setToolTip(tr("将导出的文件保存在其它的位置"));
    oneKeyButton_ = new QPushButton(tr("一键生成"), this);
    oneKeyButton_->setObjectName(QStringLiteral("pQbtn_OneKey"));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("pQprogress_Export"));
    // At rest the range is 0 to 1, because a range of 0 to 0 makes the bar show its busy
    // animation.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->hide();  // shown while an export runs
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("pQlbl_Status"));

    auto* title = new QHBoxLayout;
    title->addWidget(titleLabel_);
    title->addStretch(1);
    title->addWidget(closeButton_);

    auto* tools = new QVBoxLayout;
    tools->setSpacing(6);
    for (QPushButton* b :
         {addButton_, removeButton_, upButton_, downButton_, rotateButton_, clearButton_})
        tools->addWidget(b);
    tools->addStretch(1);

    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(preview_);
    previewColumn->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(10);
    middle->addWidget(list_, 1);
    middle->addLayout(tools);
    middle->addLayout(previewColumn);

    auto* output = new QHBoxLayout;
    output->addWidget(outputLine_, 1);
    output->addWidget(changeDirButton_);

    auto* run = new QHBoxLayout;
    run->addWidget(progress_, 1);
    run->addWidget(status_, 1);
    run->addWidget(oneKeyButton_);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 10, 10, 16);
    main->setSpacing(10);
    main->addLayout(title);
    main->addWidget(promptLabel_);
    main->addLayout(middle, 1);
    main->addLayout(output);
    main->addLayout(run);
    resize(640, 420);
}

// For "/data/scans/", mode 0 and 5 March 2024, 14:07:09, the result is
// "/data/scans/PDF_20240305140709.pdf". Forward slashes are used throughout; callers convert to
// the native form for display.
QString Dialog_ImagesOutPut::ProposedOutputPath(const QString& baseDir, int mode,
                                                const QDateTime& when) {
    const QString stamp = when.toString(QStringLiteral("yyyyMMddhhmmss"));
    QString base = QDir::cleanPath(QDir::fromNativeSeparators(baseDir));
    // cleanPath drops a trailing slash except for the root "/", which must not get a second one.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return mode == 0 ? base + QStringLiteral("PDF_") + stamp + QStringLiteral(".pdf")
                     : base + QStringLiteral("DOC_") + stamp + QStringLiteral(".docx");
}

QString Dialog_ImagesOutPut::OutputPath() const {
    return outputLine_->text();
}

void Dialog_ImagesOutPut::AddFile(const QString& path) {
    if (path.isEmpty()) return;
    // The native form of the real file in both modes: turning "/" into "\"
    // would name another file here.
    const QString native =
        QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // The comparison is case-sensitive, so "A.png" and "a.png" are two entries. The path is made
    // absolute and cleaned first, so "x/../a.png" and "a.png" count as the same file.
    if (files_.contains(native, Qt::CaseSensitive)) return;
    // files_ and the list widget hold the same strings in the same order, and an item's text is
    // also the key into turns_. Whatever changes one has to change the others.
    files_ << native;
    list_->addItem(native);
    list_->item(list_->count() - 1)->setToolTip(native);
}

void Dialog_ImagesOutPut::Handle_BtnAddClick() {
    // A cancelled chooser gives an empty list, and nothing is added.
    for (const QString& file : chooseFiles_(this, baseDir_)) AddFile(file);
}

void Dialog_ImagesOutPut::Handle_BtnRemoveClick() {
    // selectedItems returns a list of its own, so deleting items inside the loop is fine; deleting
    // an item also takes it out of the widget. Its text is used before that. Dropping the turns
    // means a file added again starts unturned.
    for (QListWidgetItem* item : list_->selectedItems()) {
        files_.removeOne(item->text());
        turns_.remove(item->text());
        delete item;
    }
}

// Moves one entry by step rows, -1 for up and 1 for down. With A, B, C listed and B and C
// selected, step -1 picks B at row 1 and gives B, A, C.
void Dialog_ImagesOutPut::moveEntry(int step) {
    // The first selected entry in list order.
    int row = -1;
    // The selection does not come in row order, so the smallest row is searched for.
    for (QListWidgetItem* item : list_->selectedItems()) {
        const int r = list_->row(item);
        if (row < 0 || r < row) row = r;
    }
    if (row < 0) return;
    const int from = files_.indexOf(list_->item(row)->text());
    const int to = from + step;
    // The top entry moved up gives -1 and the bottom one moved down gives the list's size; both
    // leave the order alone.
    if (from < 0 || to < 0 || to >= files_.size()) return;
    files_.move(from, to);
    // takeItem hands the item over to the caller, hence the delete. The target row counts in the
    // list without the entry, just as in files_.move: A taken from A, B, C and inserted at 1 gives
    // B, A, C.
    delete list_->takeItem(row);
    list_->insertItem(to, files_.at(to));
    list_->item(to)->setToolTip(files_.at(to));
    // The moved entry stays selected, so repeated presses keep moving it.
    list_->setCurrentRow(to);
}

void Dialog_ImagesOutPut::Handle_BtnUpClick() {
    moveEntry(-1);
}

void Dialog_ImagesOutPut::Handle_BtnDownClick() {
    moveEntry(1);
}

void Dialog_ImagesOutPut::Handle_BtnClearClick() {
    list_->clear();
    files_.clear();
    // The turns go too, or a file listed again later would come back rotated.
    turns_.clear();
    preview_->clear();
}

void Dialog_ImagesOutPut::Handle_BtnRotateClick() {
    // The page turns in the document being made, a quarter to the left per
    // press; the operator's file stays as it is.
    for (QListWidgetItem* item : list_->selectedItems()) {
        const QString path = item->text();
        // The count wraps after a full circle: 3 becomes 0 and the entry is removed, so turns_
        // holds only 1 to 3 and an absent file means 0.
        const int turns = (QuarterTurns(path) + 1) % 4;
        if (turns == 0)
            turns_.remove(path);
        else
            turns_.insert(path, turns);
        // With several entries selected each is shown in turn, and the last one stays in the
        // preview.
        showPreview(path);
    }
}

void Dialog_ImagesOutPut::Handle_BtnChangeDir() {
    const QString folder = chooseFolder_(this, QStringLiteral("/home"));
    if (folder.isEmpty()) return;  // cancelled: the previous folder stays
    // The folder is also where the Add chooser starts from now on.
    baseDir_ = folder;
    // A fresh proposal with a new stamp replaces whatever the line held, including a name typed by
    // hand.
    const QString path =
        QDir::toNativeSeparators(ProposedOutputPath(baseDir_, mode_, QDateTime::currentDateTime()));
    setWindowTitle(mode_ == 0 ? tr("Out put to PDF") : tr("Output to Word"));
    qCDebug(lcExport) << path;
    outputLine_->setText(path);
}

// Returns an empty or unused path unchanged; otherwise numbers are tried from 2 upwards.
QString Dialog_ImagesOutPut::freeOutputPath(const QString& wanted) const {
    if (wanted.isEmpty() || !QFileInfo::exists(wanted)) return wanted;
    const QFileInfo info(wanted);
    // completeBaseName cuts at the last dot only, so an existing "a.b.pdf" leads to "a.b_2.pdf".
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return QDir::toNativeSeparators(FirstFreeName(
        2, std::numeric_limits<int>::max(),
        [&](int n) { return stem + QLatin1Char('_') + QString::number(n) + suffix; },
        [](const QString& candidate) { return QFileInfo::exists(candidate); }));
}

void Dialog_ImagesOutPut::Handle_BtnOneKeyoutput() {
    // One export at a time. The button is disabled meanwhile, but the slot is public and can be
    // called without it.
    if (worker_ != nullptr) return;
    // An existing document is never replaced: the export takes the first
    // free name "<name>_2", "<name>_3", ... and shows it in the line.
    const QString wanted = outputLine_->text();
    const QString output = freeOutputPath(wanted);
    if (output != wanted) outputLine_->setText(output);

    // The request is a snapshot: entries added, moved or turned while the export runs do not reach
    // it.
    ExportRequest request;
    request.mode = mode_;
    request.files = files_;
    // One value per file in the order of files, so the two lists match by index.
    for (const QString& file : files_) request.quarterTurns << QuarterTurns(file);
    request.outputPath = output;
    request.tempFolder = tempFolder_;
    request.libraryDir = libraryDir_;
    request.started = QDateTime::currentDateTime();
    // Remembered apart from the line, which stays editable during the run; the finished document
    // is reported and opened under this name.
    runningOutput_ = output;

    worker_ = new ExportWorker(request, this);
    // Connected before start() so that no signal is missed. The worker object belongs to the GUI
    // thread, and signals raised in its running thread arrive there queued, so the slots may touch
    // widgets.
    connect(worker_, &ExportWorker::progress, this, &Dialog_ImagesOutPut::onProgress);
    connect(worker_, &QThread::finished, this, &Dialog_ImagesOutPut::onWorkerFinished);
    oneKeyButton_->setEnabled(false);
    // A PDF of three files gets the range 0 to 3, a Word document 0 to 1. The lower limit of 1
    // keeps an empty list from giving 0 to 0, the busy display.
    progress_->setRange(0, std::max(1, mode_ == 0 ? int(files_.size()) : 1));
    progress_->setValue(0);
    progress_->show();
    if (output != wanted)
        setStatus(tr("文件已存在, 改用: %1").arg(QFileInfo(output).fileName()));
    else
        setStatus(tr("正在生成..."));
    worker_->start();
}

void Dialog_ImagesOutPut::onProgress(int done, int total) {
    // A total of zero or less means the remaining time is unknown.
    if (total <= 0) {
        progress_->setRange(0, 0);  // busy: the converter is writing
        return;
    }
    progress_->setRange(0, total);
    progress_->setValue(done);
}

void Dialog_ImagesOutPut::onWorkerFinished() {
    ExportWorker* worker = worker_;
    if (worker == nullptr) return;
    // finished is emitted shortly before the thread has really ended; waiting closes that gap
    // before the outcome is read and the object given up.
    worker->wait();
    const ExportOutcome outcome = worker->outcome();
    // Cleared before anything is announced, so IsConverting() is false and a new export can start
    // from a receiver of ExportFinished. deleteLater is used because this slot handles the
    // worker's own signal.
    worker_ = nullptr;
    worker->deleteLater();

    // A load failure is only logged; whether the document counts as made depends on result alone.
    if (outcome.loadResult != 1) log_.Write(LOG_ERROR, "Fail to Load Document Compent!");
    // Zero and positive results are successes. For Word, -2 adds a second log entry to the general
    // one.
    bool open = outcome.result >= 0;
    if (outcome.result < 0) {
        if (mode_ == 0) {
            log_.Write(LOG_ERROR, "Fail to Create PDF File!");
        } else {
            log_.Write(LOG_ERROR, "Fail to Create Word File!");
            if (outcome.result == -2)
                log_.Write(LOG_ERROR, "Fail to Load Microsoft Office2003 Compent!");
        }
    }
    // Leaves the busy range in case the converter was still writing at the last progress report.
    progress_->setRange(0, 1);
    progress_->hide();
    oneKeyButton_->setEnabled(true);
    setStatus(open ? tr("已生成: %1").arg(QFileInfo(runningOutput_).fileName()) : tr("生成失败"));
    // SetOpener may have stored an empty function, in which case the document is not opened.
    if (open && opener_) opener_(runningOutput_);
    emit ExportFinished(outcome.result);
}

void Dialog_ImagesOutPut::showPreview(const QString& file) {
    PictureReader reader(file);
    const QImage image = reader.read();
    // An unreadable file clears the label, so the picture of another entry does not stay behind.
    if (image.isNull()) {
        qCDebug(lcExport) << "Can not read image:" << file << reader.errorString();
        preview_->clear();
        return;
    }
    // Scaling comes first, so only the small picture is turned. The box is square, so it fits
    // either way: 4000x3000 becomes 160x120, then 120x160 after one turn.
    const QImage small =
        image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    preview_->setPixmap(QPixmap::fromImage(ExportWorker::TurnedLeft(small, QuarterTurns(file))));
}

void Dialog_ImagesOutPut::Handle_QListWidgetItemClick(QListWidgetItem* item) {
    if (item != nullptr) showPreview(item->text());
}

// A running export is not stopped by this; the destructor waits for it.
void Dialog_ImagesOutPut::Handle_CloseDialog() {
    close();
}

// The label shows the text shortened in the middle to its width, with the full text in the tool
// tip. The minimum of 80 pixels keeps something readable while the label is still narrow.
void Dialog_ImagesOutPut::setStatus(const QString& text) {
    status_->setText(
        status_->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(80, status_->width())));
    status_->setToolTip(text);
}

void Dialog_ImagesOutPut::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Global positions are used because the window moves along with the pointer, which would
        // shift local ones. Only the left button begins a drag.
        drag_.begin(*this, event->globalPos());
    }
    QDialog::mousePressEvent(event);
}

void Dialog_ImagesOutPut::mouseMoveEvent(QMouseEvent* event) {
    drag_.follow(*this, event->globalPos());
    QDialog::mouseMoveEvent(event);
}

void Dialog_ImagesOutPut::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing any button ends the drag.
    drag_.end();
    QDialog::mouseReleaseEvent(event);
}
