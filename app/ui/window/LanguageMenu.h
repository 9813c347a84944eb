// The language list under the title bar's language button, and the restart
// that makes a newly chosen language take effect.
#pragma once

#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

class QActionGroup;

// One entry: the name shown (in its own language) and the "Language" value
// stored for it.
struct LanguageChoice {
    const char* text;  // UTF-8
    const char* value;
};

class LanguageMenu : public QMenu {
    Q_OBJECT

public:
    explicit LanguageMenu(QWidget* parent = nullptr);

    static const std::array<LanguageChoice, 9>& choices();

    // Where the menu opens for a window with this frame geometry: under the
    // title bar, near its right end.
    static QPoint popupPosition(const QRect& windowGeometry);

    // Checks the entry of this value (empty counts as English); an unknown
    // value leaves no entry checked.
    void markCurrent(const QString& value);

signals:
    void languageChosen(const QString& value);

private:
    QActionGroup* group_ = nullptr;
};

namespace Restart {

// This program's executable.
QString programPath();

// Starts program on its own, without arguments; false when it could not be
// started.
bool restartDetached(const QString& program);

}  // namespace Restart
