/*
 * Builds a one-row strip in which an expanding spacer pushes the buttons to the right edge.
 * addButton appends to the row layout, so the constructor must create that layout first, and the
 * order of its calls is the order on screen. No signals are connected here; the getters hand the
 * buttons out for that.
 */
#include "TitleBar.h"

#include <QStyle>
#include <QVariant>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "StyleSheet.h"

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pQWidget_Title"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_Title.css")));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("pImg_SoftWare"));
    row->addWidget(logo_);

    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("pLbl_SoftWareName_Title"));
    row->addWidget(name_);

    row->addSpacerItem(new QSpacerItem(25, 25, QSizePolicy::Expanding, QSizePolicy::Minimum));

    languages_ = addButton("pBtn_Languages", tr("Language"));
    about_ = addButton("pBtn_About", tr("About"));
    minimize_ = addButton("pBtn_Min", tr("Minimize"));
    maximize_ = addButton("pBtn_Max", tr("Maximize"));
    close_ = addButton("pBtn_Close", tr("Close"));
}

QPushButton* TitleBar::addButton(const char* objectName, const QString& toolTip) {
    // Clicked with the pointer only: no text, no shortcut, never the focus.
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    // The layout takes its place from the call order, so a new button added last lands right of
    // Close.
    layout()->addWidget(button);
    return button;
}

void TitleBar::setProductName(const QString& name) {
    name_->setText(name);
}

void TitleBar::setMaximizedLook(bool maximized) {
    // The sheet shows the restore pictures while "restoreLook" is true; a
    // changed property takes effect once the button is polished again.
    maximizedLook_ = maximized;
    // Style rules that select on a property are not evaluated again when it changes, hence the two
    // calls below.
    maximize_->setProperty("restoreLook", maximized);
    maximize_->style()->unpolish(maximize_);
    maximize_->style()->polish(maximize_);
    maximize_->setToolTip(maximized ? tr("Restore") : tr("Maximize"));
}
