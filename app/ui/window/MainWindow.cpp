// MainWindow: construction, layout, look, position, start-up, maximising,
// language change, About and the help line.
#include "MainWindow.h"
#include "LogCategories.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QDrag>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include "AboutBox.h"
#include "CCameraInterface.h"
#include "CCameraPreview.h"
#include "CPreConfigBar.h"
#include "CaptureKeys.h"
#include "ConfigStore.h"
#include "Dialog_Navigate.h"
#include "HelpLine.h"
#include "HelpTip.h"
#include "ImageList.h"
#include "ImageNaming.h"
#include "ImageSettings.h"
#include "Language.h"
#include "LanguageMenu.h"
#include "SettingsZone.h"
#include "SettleRing.h"
#include "StyleSheet.h"
#include "TitleBar.h"
#include "VelloraResources.h"

// Sets up only what the window needs to appear; camera, settings values and device list follow in
// Handle_LoadTimerout(). The environment is completed first because buildLayout() passes its
// folders on, and the configuration is loaded before the layout because the title bar shows the
// product name from it.
MainWindow::MainWindow(const MainWindowEnvironment& environment, QWidget* parent)
    : QMainWindow(parent), environment_(environment) {
    VelloraResources::Init();
    if (environment_.programDir.isEmpty())
        environment_.programDir = QCoreApplication::applicationDirPath();
    if (environment_.tempParentDir.isEmpty())
        environment_.tempParentDir = TempFolder::defaultParent();
    if (environment_.configPath.isEmpty()) environment_.configPath = ConfigStore::defaultPath();
    if (environment_.restartProgram.isEmpty()) environment_.restartProgram = Restart::programPath();
    // Opening files, printer set-up, dragging and starting programs go through replaceable
    // functions. Only the missing ones get the real implementation here, so the rest of the window
    // can call them without testing for an empty function.
    if (!environment_.openFile) {
        environment_.openFile = [](const QUrl& file) { return QDesktopServices::openUrl(file); };
    }
    if (!environment_.setUpPrinter) {
        environment_.setUpPrinter = [](QPrinter& printer, QWidget* parent) {
            QPrintDialog dialog(&printer, parent);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    if (!environment_.runDrag) {
        environment_.runDrag = [](QDrag& drag, Qt::DropActions offered) {
            return drag.exec(offered);
        };
    }
    if (!environment_.startDetached) {
        environment_.startDetached = [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        };
    }

    setObjectName(QStringLiteral("MainWindow"));
    resize(1100, 700);
    setMinimumSize(1100, 700);
    setWindowIcon(QIcon(QStringLiteral(":/new/prefix1/Res/ZEKS.ico")));
    // The window starts fully transparent and the animation below raises its opacity to 1 within
    // 400 ms. The animation advances in the event loop, so the window stays invisible until that
    // runs.
    setWindowOpacity(0.0);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    setWindowTitle(tr("Tolvan Kestrava"));

    fadeIn_ = new QPropertyAnimation(this, "windowOpacity", this);
    fadeIn_->setDuration(400);
    fadeIn_->setStartValue(0.0);
    fadeIn_->setEndValue(1.0);
    fadeIn_->start();

    // The log exists before the configuration is read, so a failed read is
    // recorded.
    ConfigStore::LoadReport configReport;
    configLoadResult_ = ConfigStore::load(config_, environment_.configPath,
                                          ConfigStore::OutputFolderFallbacks(), &configReport);
    if (configLoadResult_ == ConfigStore::Ok) {
        log_.Write(LOG_ERROR, "Read Config File Success!");
    } else {
        log_.Write(LOG_ERROR, "Fail to Read Config File!");
    }
    for (const QString& problem : configReport.problems)
        log_.Write(LOG_WARN, "%s", problem.toUtf8().constData());

    connect(&startupTimer_, &QTimer::timeout, this, &MainWindow::Handle_LoadTimerout);

    buildLayout();
    log_.Write(LOG_ERROR, "Layout Init Success");
    // This waits until after buildLayout(), because the help line that shows the message does not
    // exist when the configuration is read.
    if (!configReport.setAsidePath.isEmpty()) {
        helpLine_->showFailure(tr("The settings file held no settings and is kept as %1"),
                               configReport.setAsidePath, tr("the defaults are used"));
    }
    applyStyle();
    log_.Write(LOG_ERROR, "Set Style");
    // Placing the window may maximise it, and that changes the title bar's look, so the layout has
    // to be built by now.
    placeWindow();
    log_.Write(LOG_ERROR, "Set Position");

    preview_->setRotation(0);
    // With an interval of 0 the timer fires as soon as the event loop runs, which leaves the slow
    // part of the start until after construction. It would keep firing, so the slot stops it.
    startupTimer_.start(0);
    // Every key event of the application passes here first, so no focused
    // control can take the capture keys for itself.
    qApp->installEventFilter(this);
}

// The order matters: first no more key events, then the pending edit, then the timers, and the
// cameras last, so that no timer or event works on a camera that is being shut down.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // A field being edited finishes its edit now, while the settings it
    // writes still exist (hiding the window later would finish it after).
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    startupTimer_.stop();
    if (framePollTimer_) framePollTimer_->stop();
    if (blinkTimer_) blinkTimer_->stop();
    // The preview keeps a pointer to the detector; the camera is stopped
    // before its library goes.
    if (preview_) preview_->setProcessing(nullptr);
    if (viceCameras_) viceCameras_->stopAll();
    if (camera_ && camera_->Running()) camera_->Stop();
}

// The grid has the title bar across both columns in row 0, the mode bar and the preview below each
// other in column 0, and the settings zone beside them over rows 1 and 2. Widgets are created
// before the connections at the end, which use the buttons made by buildPreviewColumn().
void MainWindow::buildLayout() {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    auto* grid = new QGridLayout(centralWidget());
    grid->setObjectName(QStringLiteral("pQGridLayout_Main"));
    grid->setSpacing(0);
    grid->setContentsMargins(1, 1, 1, 1);

    titleBar_ = new TitleBar(centralWidget());
    titleBar_->setProductName(config_.productName);
    titleBar_->installEventFilter(this);
    grid->addWidget(titleBar_, 0, 0, 1, 2, Qt::AlignVCenter);

    modeBar_ =
        new CPreConfigBar(environment_.programDir, environment_.tempParentDir, centralWidget());
    modeBar_->setObjectName(QStringLiteral("pCPreConfigBar"));
    grid->addWidget(modeBar_, 1, 0);

    grid->addWidget(buildPreviewColumn(), 2, 0);

    settingsZone_ = new SettingsZone(centralWidget());
    grid->addWidget(settingsZone_, 1, 1, 2, 1);
    // Both callbacks work on this window's single config_: ImageSettings writes into it, then the
    // mode bar is given its address and the same object is saved.
    imageSettings_ = new ImageSettings(
        settingsZone_, &config_, [this] { saveConfig(); },
        [this] { modeBar_->SetAppConfig(&config_); }, this);
    connect(imageSettings_, &ImageSettings::focusBackRequested, this,
            [this] { takePhotoButton_->setFocus(); });
    buildImageList();
    buildTimedCapture();

    // The preview row has 20 of the 22 stretch shares, so it takes nearly all the height a larger
    // window gains.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 20);
    grid->setRowMinimumHeight(0, 26);
    grid->setRowMinimumHeight(1, 100);
    grid->setRowMinimumHeight(2, 600);

    languageMenu_ = new LanguageMenu(this);
    const auto actions = languageMenu_->actions();
    // Handlers and menu entries are matched by position alone: entry 2 is English in
    // LanguageMenu::choices() and en_us here. A language added or moved in one list must be
    // changed the same way in the other, or later entries start the wrong handler.
    void (MainWindow::*const handlers[])() = {
        &MainWindow::Handle_ChangeLanguage_zh_cn,   &MainWindow::Handle_ChangeLanguage_zh_trd,
        &MainWindow::Handle_ChangeLanguage_en_us,   &MainWindow::Handle_ChangeLanguage_french,
        &MainWindow::Handle_ChangeLanguage_German,  &MainWindow::Handle_ChangeLanguage_Spanish,
        &MainWindow::Handle_ChangeLanguage_Italian, &MainWindow::Handle_ChangeLanguage_Japanese,
        &MainWindow::Handle_ChangeLanguage_Russian,
    };
    for (int i = 0; i < actions.size() && i < int(std::size(handlers)); ++i) {
        connect(actions[i], &QAction::triggered, this, handlers[i]);
    }

    connect(titleBar_->closeButton(), &QPushButton::clicked, this, &MainWindow::Handle_CloseApp);
    connect(titleBar_->maximizeButton(), &QPushButton::clicked, this, &MainWindow::Handle_Max);
    connect(titleBar_->minimizeButton(), &QPushButton::clicked, this, &MainWindow::Handle_Min);
    connect(titleBar_->languagesButton(), &QPushButton::clicked, this,
            &MainWindow::Handle_ShowLanguateChoose);
    connect(titleBar_->aboutButton(), &QPushButton::clicked, this,
            &MainWindow::Handle_OpenAboutBox);
    connect(turnLeftButton_, &QPushButton::clicked, this, &MainWindow::Handle_Doc_Preview_TurnLeft);
    connect(turnRightButton_, &QPushButton::clicked, this,
            &MainWindow::Handle_Doc_Preview_TurnRight);
    connect(takePhotoButton_, &QPushButton::clicked, this, &MainWindow::Qbtn_TakePhoto_Clicked);

    // A capture leaves the window through Signal_GotTakePhoto, is handled by the mode bar and
    // comes back through Signal_SaveImageToDisk to TakePhotoFinish().
    connect(this, &MainWindow::Signal_GotTakePhoto, modeBar_, &CPreConfigBar::HandleTakePhoto);
    connect(modeBar_, &CPreConfigBar::Signal_SaveImageToDisk, this, &MainWindow::TakePhotoFinish);
    // The saver gets a function and not a number, so the step is worked out when it is asked for
    // and can differ from one call to the next.
    modeBar_->saver().setEnlargement([this] { return enlargementStep(); });
    connect(modeBar_, &CPreConfigBar::saveFailed, this, &MainWindow::reportSaveFailure);
    // While captures are processed the take-photo button says so; a press
    // meanwhile queues the next capture.
    connect(modeBar_, &CPreConfigBar::processingChanged, this, [this](bool busy) {
        takePhotoButton_->setProperty("busy", busy);
        // Qt does not look at style sheet rules again when a dynamic property changes. Taking the
        // style off and putting it back makes rules that test "busy" apply.
        takePhotoButton_->style()->unpolish(takePhotoButton_);
        takePhotoButton_->style()->polish(takePhotoButton_);
        if (!busy) endGestureWithoutFile();
    });
    connect(modeBar_, &CPreConfigBar::Signal_ControlChanged, preview_,
            &CCameraPreview::UpdateCurrentControlMode);
    connect(modeBar_, &CPreConfigBar::Signal_ControlChanged, this,
            &MainWindow::Handle_CurrentControlModeChanged);
    connect(modeBar_, &CPreConfigBar::originImgWidgetCliked, preview_,
            &CCameraPreview::originImgModeSlot);
    connect(modeBar_, &CPreConfigBar::notOriginImgModeSignal, preview_,
            &CCameraPreview::notOriginImgModeSlot);
    buildAutoCapture();
    buildViceCamera();
}

// Preview, take-photo button, countdown and side buttons all share grid cell (0, 0) and are kept
// apart by their alignment. The preview is created first, so the later siblings lie on top of it;
// creating it later would cover them.
QWidget* MainWindow::buildPreviewColumn() {
    auto* column = new QWidget(centralWidget());
    column->setObjectName(QStringLiteral("pQWid_PreviewColumn"));
    auto* layout = new QGridLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    preview_ = new CCameraPreview(column);
    preview_->setObjectName(QStringLiteral("pCCameraPreview"));
    layout->addWidget(preview_, 0, 0);

    takePhotoButton_ = new QPushButton(column);
    takePhotoButton_->setObjectName(QStringLiteral("pBtn_TakePhoto"));
    takePhotoButton_->setCursor(Qt::PointingHandCursor);
    takePhotoButton_->setToolTip(tr("Take a photo (Space)"));
    settleRing_ = new SettleRing(takePhotoButton_);
    // The holder exists for its margins: they keep the button 24 pixels from the right and bottom
    // edges, while the preview in the same cell still fills it completely.
    auto* takePhotoHolder = new QWidget(column);
    auto* takePhotoLayout = new QHBoxLayout(takePhotoHolder);
    takePhotoLayout->setContentsMargins(0, 0, 24, 24);
    takePhotoLayout->addWidget(takePhotoButton_);
    takePhotoHolder->setAttribute(Qt::WA_TranslucentBackground);
    layout->addWidget(takePhotoHolder, 0, 0, Qt::AlignRight | Qt::AlignBottom);

    countdownLabel_ = new QLabel(column);
    countdownLabel_->setObjectName(QStringLiteral("pLbl_TakePhotoCountdown"));
    layout->addWidget(countdownLabel_, 0, 0, Qt::AlignCenter);
    countdownLabel_->hide();

    auto* buttons = new QWidget(column);
    buttons->setObjectName(QStringLiteral("pQWid_PreviewButtons"));
    buttons->setAttribute(Qt::WA_TranslucentBackground);
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 8, 0);
    turnLeftButton_ = new QPushButton(QStringLiteral("\u21BA"), buttons);
    turnLeftButton_->setObjectName(QStringLiteral("Btn_Preview_TurnLeft"));
    turnLeftButton_->setToolTip(tr("Turn the document view left"));
    turnRightButton_ = new QPushButton(QStringLiteral("\u21BB"), buttons);
    turnRightButton_->setObjectName(QStringLiteral("Btn_Preview_TurnRight"));
    turnRightButton_->setToolTip(tr("Turn the document view right"));
    stopAutoTakeButton_ = new QPushButton(QStringLiteral("\u25A0"), buttons);
    stopAutoTakeButton_->setObjectName(QStringLiteral("Btn_Preview_StopAutoTake"));
    stopAutoTakeButton_->setToolTip(tr("Stop timed capture"));
    for (QPushButton* button : {turnLeftButton_, turnRightButton_, stopAutoTakeButton_}) {
        button->setCursor(Qt::PointingHandCursor);
        // Clicking one of these buttons leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        buttonColumn->addWidget(button);
    }
    stopAutoTakeButton_->hide();
    layout->addWidget(buttons, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    // The help line under the preview: a rotating tip with its picture,
    // starting from the first tip of the opening group, and the notices.
    helpTip_ = new HelpTip(this);
    helpLine_ = new HelpLine(column);
    helpLine_->showTip(helpTip_->tips().value(0));
    connect(helpTip_, &HelpTip::UpdateTip, this, &MainWindow::Handle_UpdateHelpTip);
    layout->addWidget(helpLine_, 1, 0);
    layout->setRowStretch(0, 1);
    return column;
}

// The common sheet goes to the whole application and the button sheet to each button itself, where
// it takes precedence over the common one. If the common sheet comes back empty, the application
// keeps its present style and palette.
void MainWindow::applyStyle() {
    const QString common = LoadStyleSheet(QStringLiteral(":/new/prefix1/Black_Common.css"));
    if (!common.isEmpty()) {
        qApp->setStyleSheet(common);
        qApp->setPalette(QPalette(QColor(QStringLiteral("#F0F0F0"))));
    } else {
        qCDebug(lcWindow) << "CSS File is not found!";
    }
    const QString buttons = LoadStyleSheet(QStringLiteral(":/Black_Center_Button.css"));
    for (QPushButton* button :
         {takePhotoButton_, turnLeftButton_, turnRightButton_, stopAutoTakeButton_}) {
        button->setStyleSheet(buttons);
    }
    countdownLabel_->setStyleSheet(LoadStyleSheet(QStringLiteral("://Black_Center_LabelTip.css")));
}

void MainWindow::placeWindow() {
    // Centred; after the first start maximised, with the centred place to
    // go back to.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window's own size stands in, which makes both offsets below 0. On a
    // 1920 x 1080 screen a 1100 x 700 window goes to (410, 190).
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, width(), height());
    move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
    maximized_ = false;
    // This must follow move(), because setMaximizedState() remembers the current geometry as the
    // place to return to.
    if (!config_.firstStart) setMaximizedState(true);
}

void MainWindow::setMaximizedState(bool maximized) {
    maximized_ = maximized;
    // A frameless window is not maximised by every window manager (nor
    // without one), so the window also takes the screen's work area itself
    // and gives it back when restored.
    if (maximized) {
        // The geometry is remembered only when leaving the normal state, and before setGeometry()
        // replaces it. A repeated call on a maximised window would otherwise store the full work
        // area as the normal size.
        if (windowState() == Qt::WindowNoState) normalGeometry_ = geometry();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        setWindowState(Qt::WindowMaximized);
    } else {
        // The state is cleared first, so the remembered geometry is applied to a window that is no
        // longer maximised.
        setWindowState(Qt::WindowNoState);
        if (normalGeometry_.isValid()) setGeometry(normalGeometry_);
    }
    titleBar_->setMaximizedLook(maximized);
}

// Also false while no camera has been bound.
bool MainWindow::previewRunning() const {
    return camera_ && camera_->Running();
}

// Second half of the start, run once from the event loop. The controls are filled before they are
// connected, so showing the stored values triggers no slot, and the mode bar gets the record
// before the camera is initialised.
void MainWindow::Handle_LoadTimerout() {
    bindCamera();

    imageSettings_->fillFromConfig();
    imageSettings_->connectControls();
    connectCameraControls();
    modeBar_->SetAppConfig(&config_);

    if (camera_) camera_->Initialise();

    imageListController_->buildMenu();
    // Without this the zero-interval timer would run the slot again and connect every control a
    // second time.
    startupTimer_.stop();

    if (config_.firstStart) {
        // The flag is cleared and saved before the guide opens, so the guide is not shown again
        // even if the program ends while it is on screen. placeWindow() read the flag earlier,
        // which is why this first run stays centred.
        config_.firstStart = false;
        saveConfig();
        auto* guide = new Dialog_Navigate(this);
        guide->setAttribute(Qt::WA_DeleteOnClose);
        // Its pictures point at the window's parts: it lies over the window.
        guide->move(frameGeometry().center() - guide->rect().center());
        // show() returns at once, so the start goes on behind the guide, which deletes itself when
        // closed.
        guide->show();
        qCDebug(lcWindow) << "Navigate_Dialog_Show";
    }

    fillDeviceList();
    blinkTimer_->start(500);
    helpTip_->StartTips();

    // An output folder that cannot take the captures is said at once, not
    // at the first lost capture.
    QString reason;
    if (!EnsureOutputFolder(config_, &reason)) {
        log_.Write(LOG_ERROR, "Output folder not usable: %s (%s)",
                   config_.baseDir.toUtf8().constData(), reason.toUtf8().constData());
        helpLine_->showFailure(tr("The output folder %1 cannot be used"), config_.baseDir, reason);
    }
}

// Each tick changes the help icon, with the lit one on even counts, and every second tick also
// runs watchCamera().
void MainWindow::Handle_Timer_1000_Timeout() {
    ++blinkCount_;
    helpLine_->icon()->setPixmap(QPixmap(blinkCount_ % 2 == 0
                                             ? QStringLiteral(":/new/prefix1/Res/UI/help_on.png")
                                             : QStringLiteral(":/new/prefix1/Res/UI/help.png")));
    // The first test keeps the counter from going below 0, so the message is logged once, on the
    // tick that takes it from 1 to 0.
    if (focusCountdown_ > 0 && --focusCountdown_ == 0) {
        qCDebug(lcWindow) << "Time out Change to Manual Focus!";
    }
    if (blinkCount_ % 2 == 0) watchCamera();
}

void MainWindow::Handle_Max() {
    // Only a window in the plain normal state gets maximised; any other state leads back to
    // normal.
    setMaximizedState(windowState() == Qt::WindowNoState);
    takePhotoButton_->setFocus();
}

void MainWindow::Handle_Min() {
    // Adding the flag keeps a maximised state in place, so the window comes back maximised after
    // being minimised.
    setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::Handle_ShowLanguateChoose() {
    // popup() expects screen coordinates, which is what frameGeometry() gives for a top-level
    // window.
    languageMenu_->popup(LanguageMenu::popupPosition(frameGeometry()));
}

// This handler and the eight after it take no arguments so that they fit the pointer table in
// buildLayout(). Each string must equal the value of its entry in LanguageMenu::choices(), since
// markCurrent() compares the stored value with those.
void MainWindow::Handle_ChangeLanguage_zh_cn() {
    changeLanguage(QStringLiteral("SChina"));
}
void MainWindow::Handle_ChangeLanguage_zh_trd() {
    changeLanguage(QStringLiteral("TrdChina"));
}
void MainWindow::Handle_ChangeLanguage_en_us() {
    changeLanguage(QStringLiteral("English"));
}
void MainWindow::Handle_ChangeLanguage_french() {
    changeLanguage(QStringLiteral("French"));
}
void MainWindow::Handle_ChangeLanguage_German() {
    changeLanguage(QStringLiteral("German"));
}
void MainWindow::Handle_ChangeLanguage_Spanish() {
    changeLanguage(QStringLiteral("Spanish"));
}
void MainWindow::Handle_ChangeLanguage_Italian() {
    changeLanguage(QStringLiteral("Italian"));
}
void MainWindow::Handle_ChangeLanguage_Japanese() {
    changeLanguage(QStringLiteral("Japanese"));
}
void MainWindow::Handle_ChangeLanguage_Russian() {
    changeLanguage(QStringLiteral("Russian"));
}

// A refused quit leaves the language as it was. After that, running work is finished and the
// cameras are stopped before the new process starts, so the two programs do not use the devices
// together, and the value is stored first so the new process can read it.
void MainWindow::changeLanguage(const QString& value) {
    if (!confirmQuit()) return;
    finishBackgroundWork();
    stopViceCamPreview();
    if (framePollTimer_) framePollTimer_->stop();
    if (camera_ && camera_->Running()) camera_->Stop();
    Language::store(value);
    // quit() only asks the event loop to end, so the restart below still runs before the program
    // leaves.
    QCoreApplication::quit();
    if (!Restart::restartDetached(environment_.restartProgram)) {
        qCDebug(lcWindow) << "Fail to restart" << environment_.restartProgram;
    }
}

void MainWindow::Handle_OpenAboutBox() {
    AboutBox::show(this, config_.productName, config_.brand, environment_.programDir);
}

void MainWindow::Handle_OpenHelpUrl(QString Url) {
    // Tolerant parsing corrects small mistakes in the address, such as a space that is not
    // encoded.
    QDesktopServices::openUrl(QUrl(Url, QUrl::TolerantMode));
    takePhotoButton_->setFocus();
}

void MainWindow::Handle_UpdateHelpTip(QString tip) {
    helpLine_->showTip(tip);
}

void MainWindow::Handle_OpenBaseDir() {
    imageSettings_->openBaseDir();
}

void MainWindow::Handle_SelectBaseDir() {
    imageSettings_->selectBaseDir();
}

// Rotations are quarter turns from 0 to 3 with the same numbering as the rotation entries, so one
// number serves both calls. Turning left from 0 wraps to 3, which is 270 degrees.
// setRotationEntry() also stores and saves the angle, so nothing has to be saved here.
void MainWindow::Handle_Doc_Preview_TurnLeft() {
    int rotation = preview_->rotation() - 1;
    if (rotation < 0) rotation = 3;
    preview_->setRotation(rotation);
    imageSettings_->setRotationEntry(rotation);
}

void MainWindow::Handle_Doc_Preview_TurnRight() {
    int rotation = preview_->rotation() + 1;
    // The wrap in the other direction: 3 plus one turn is 0 again.
    if (rotation > 3) rotation = 0;
    preview_->setRotation(rotation);
    imageSettings_->setRotationEntry(rotation);
}

// Blocks until the operator closes the box, so code after a call runs only once the notice has
// been answered.
void MainWindow::showNotice(const QString& text) {
    QMessageBox::information(this, tr("Notice"), text, QMessageBox::Ok);
}

// Reduces the store's result to one answer: anything other than Ok counts as not saved.
bool MainWindow::saveConfig() {
    return ConfigStore::save(config_, environment_.configPath) == ConfigStore::Ok;
}
