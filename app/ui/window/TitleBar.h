// The window's own title strip: program picture and name on the left, then
// the language, about, minimise, maximise/restore and close buttons. The look
// comes from Black_Title.css by object name; the window wires the buttons and
// does the dragging (it filters the strip's events itself).
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class TitleBar : public QWidget {
    Q_OBJECT

public:
    explicit TitleBar(QWidget* parent = nullptr);

    void setProductName(const QString& name);

    // Shows the restore picture and tool tip while the window is maximised,
    // the maximise ones otherwise.
    void setMaximizedLook(bool maximized);
    bool maximizedLook() const { return maximizedLook_; }

    QLabel* logoLabel() const { return logo_; }
    QLabel* nameLabel() const { return name_; }
    QPushButton* languagesButton() const { return languages_; }
    QPushButton* aboutButton() const { return about_; }
    QPushButton* minimizeButton() const { return minimize_; }
    QPushButton* maximizeButton() const { return maximize_; }
    QPushButton* closeButton() const { return close_; }

private:
    QPushButton* addButton(const char* objectName, const QString& toolTip);

    QLabel* logo_ = nullptr;
    QLabel* name_ = nullptr;
    QPushButton* languages_ = nullptr;
    QPushButton* about_ = nullptr;
    QPushButton* minimize_ = nullptr;
    QPushButton* maximize_ = nullptr;
    QPushButton* close_ = nullptr;
    bool maximizedLook_ = false;
};
