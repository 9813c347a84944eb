// The program's top-level window: owns the settings record and the daily log
// and finishes start-up on the first event-loop pass.
#pragma once

#include <QMainWindow>
#include <QTimer>

#include "AppConfig.h"
#include "DailyLog.h"

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    const AppConfig& config() const { return config_; }
    int configLoadResult() const { return configLoadResult_; }

public slots:
    void Handle_LoadTimerout();

private:
    DailyLog log_;
    AppConfig config_;
    int configLoadResult_ = 0;
    QTimer startupTimer_;
};
