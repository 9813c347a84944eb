/*
 * Builds the popup list of languages from one fixed table, giving each row a checkable action that
 * carries the value to store. Choosing an entry only emits a signal; storing the value and
 * restarting are left to the window. The table's order matters, because MainWindow pairs the
 * actions with its handlers by index.
 */
#include "LanguageMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include "Language.h"
#include "StyleSheet.h"

LanguageMenu::LanguageMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("pQmenu_Languate"));
    setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_LanguageMenu.css")));
    // popupPosition() opens it 160 pixels left of the window's right edge;
    // this width lines the two edges up.
    setMinimumWidth(160);

    group_ = new QActionGroup(this);
    group_->setExclusive(true);
    for (const LanguageChoice& choice : choices()) {
        QAction* action = addAction(QString::fromUtf8(choice.text));
        const QString value = QLatin1String(choice.value);
        action->setData(value);
        action->setCheckable(true);
        group_->addAction(action);
        connect(action, &QAction::triggered, this, [this, value] { emit languageChosen(value); });
    }
    markCurrent(Language::storedValue());
}

const std::array<LanguageChoice, 9>& LanguageMenu::choices() {
    static const std::array<LanguageChoice, 9> kChoices = {{
        {"中文", "SChina"},
        {"繁體", "TrdChina"},
        {"English", "English"},
        {"Français", "French"},
        {"Deutsch", "German"},
        {"Español", "Spanish"},
        {"lingua italiana", "Italian"},
        {"日本語", "Japanese"},
        {"русский", "Russian"},
    }};
    return kChoices;
}

QPoint LanguageMenu::popupPosition(const QRect& windowGeometry) {
    // A window at (100, 50) that is 1100 wide gets its menu at (1040, 80).
    return QPoint(windowGeometry.x() + windowGeometry.width() - 160, windowGeometry.y() + 30);
}

void LanguageMenu::markCurrent(const QString& value) {
    const QString current = value.isEmpty() ? QStringLiteral("English") : value;
    // setChecked() does not emit triggered, so marking an entry never counts as choosing a
    // language.
    for (QAction* action : group_->actions())
        action->setChecked(action->data().toString() == current);
}

namespace Restart {

QString programPath() {
    return QCoreApplication::applicationFilePath();
}

bool restartDetached(const QString& program) {
    // A detached process goes on running after this program has quit, which a restart depends on.
    return QProcess::startDetached(program, QStringList());
}

}  // namespace Restart
