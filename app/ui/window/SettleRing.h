// The share of the settle time a hands-free capture has waited, drawn as an
// arc over the take-photo button's round border (clockwise from the top).
#pragma once

#include <QWidget>

class SettleRing : public QWidget {
    Q_OBJECT

public:
    // A child of the button, covering it and letting every click through.
    explicit SettleRing(QWidget* button);

    // 0..1 shows the arc; a negative value hides it.
    void setProgress(double progress);
    double progress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double progress_ = -1;
};
