// Dialog_Navigate: the first-start guide. Three full-window pictures that
// explain the screen, advanced by mouse clicks; the fourth click closes it.
#pragma once

#include <QDialog>

class QLabel;

class Dialog_Navigate : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 700;

    explicit Dialog_Navigate(QWidget* parent = nullptr);

    int clicks() const { return clicks_; }
    // The resource path of a guide page (1 to 3).
    static QString pagePath(int page);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showPage(int page);

    QLabel* label_ = nullptr;
    int clicks_ = 0;
};
