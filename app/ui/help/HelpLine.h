// HelpLine: the line under the preview. It shows the rotating help tip, a
// short confirmation of what was just done ("Saved IMG0003.jpg") for a few
// seconds, and a failure with its reason that stays until the operator
// dismisses it or the next save succeeds. Long paths are shortened in the
// middle, so the line never asks the layout for more room.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

class HelpLine : public QWidget {
    Q_OBJECT

public:
    // How long a confirmation stays.
    static constexpr int kConfirmationMs = 4000;

    explicit HelpLine(QWidget* parent = nullptr);

    QLabel* icon() const { return icon_; }
    QLabel* text() const { return text_; }
    QPushButton* dismissButton() const { return dismiss_; }

    // A help tip; not shown while a failure or a confirmation is up (it is
    // shown when they go).
    void showTip(const QString& tip);
    // Shown at once, for kConfirmationMs; a failure on show stays.
    void showConfirmation(const QString& text);
    // pattern with the path for %1, then ": <reason>"; the path is shortened
    // in the middle to what the line has room for. Stays until dismissed or
    // cleared.
    void showFailure(const QString& pattern, const QString& path, const QString& reason);
    // A failure that names no file (a camera gone), shown and kept the same way.
    void showFailure(const QString& text);
    // The failure goes (a later save succeeded).
    void clearFailure();

    bool failureShown() const { return !failurePattern_.isEmpty(); }
    bool confirmationShown() const { return confirmationTimer_.isActive(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCurrent();
    void setLook(const char* kind);

    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QPushButton* dismiss_ = nullptr;
    QString tip_;
    QString confirmation_;
    QString failurePattern_;
    QString failurePath_;
    QString failureReason_;
    QTimer confirmationTimer_;
};
