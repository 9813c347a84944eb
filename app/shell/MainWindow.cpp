// MainWindow construction and start-up.
#include "MainWindow.h"

#include <QWidget>

#include "ConfigStore.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    resize(1100, 700);
    setMinimumSize(1100, 700);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    setWindowTitle(tr("Tolvan Kestrava"));

    // The log exists before the configuration is read, so a failed read is
    // recorded.
    configLoadResult_ = ConfigStore::load(config_);
    if (configLoadResult_ == ConfigStore::Ok) {
        log_.Write(LOG_ERROR, "Read Config File Success!");
    } else {
        log_.Write(LOG_ERROR, "Fail to Read Config File!");
    }

    connect(&startupTimer_, &QTimer::timeout, this, &MainWindow::Handle_LoadTimerout);
    startupTimer_.start(0);
}

MainWindow::~MainWindow() = default;

void MainWindow::Handle_LoadTimerout() {
    startupTimer_.stop();
}
