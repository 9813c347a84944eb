// Moving a frameless window by dragging it: the offset of the pointer from
// the window's top-left corner is kept while the button is held.
#pragma once

#include <QPoint>
#include <QWidget>

class WindowDrag {
public:
    // Starts a drag at the pointer's global position.
    void begin(const QWidget& window, const QPoint& globalPos) {
        offset_ = globalPos - window.frameGeometry().topLeft();
        active_ = true;
    }
    // The pointer's offset from the window's corner, were a drag begun here.
    static QPoint offsetIn(const QWidget& window, const QPoint& globalPos) {
        return globalPos - window.frameGeometry().topLeft();
    }
    bool active() const { return active_; }
    // Follows the pointer; nothing when no drag runs.
    void follow(QWidget& window, const QPoint& globalPos) const {
        if (active_) window.move(globalPos - offset_);
    }
    void end() { active_ = false; }

private:
    QPoint offset_;
    bool active_ = false;
};
