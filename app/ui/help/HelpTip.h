// HelpTip: the short hints of the main window's help line. The tips of one
// group rotate on a timer; the group follows what the operator is doing (the
// scanning mode, face matching, a missing camera).
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class HelpTip : public QObject {
    Q_OBJECT
public:
    // The rotation period the window uses.
    static constexpr int kDefaultIntervalMs = 10000;
    // Shown while no camera was found at start; kept until the program ends.
    static constexpr int kNoCameraGroup = 6;

    explicit HelpTip(QObject* parent = nullptr);

    // Chooses the tip group (0 to 6; any other value means 0). Ignored once
    // the no-camera group is set.
    void SetGroup(int group);
    // A camera that was lost is back: the group is set even from the
    // no-camera group, and its first tip is shown at once.
    void LeaveNoCameraGroup(int group);
    // Starts the rotation timer.
    void StartTips();

    int group() const { return group_; }
    const QStringList& tips() const { return tips_; }
    int index() const { return index_; }
    // The rotation period; the window keeps the default.
    void setInterval(int ms) { timer_.setInterval(ms); }
    int interval() const { return timer_.interval(); }
    bool running() const { return timer_.isActive(); }

    // The tips of a group, translated, in their order.
    static QStringList tipsOf(int group);

signals:
    void UpdateTip(QString tip);

public slots:
    void Handle_Timerout();

private:
    int group_ = 0;
    QStringList tips_;
    int index_ = 0;
    QTimer timer_;
};
