/*
 * Holds a failure, a confirmation and a tip side by side and shows one of them in a single label.
 * The methods that change a message store it and then call showCurrent, which chooses afresh each
 * time: a failure first, then a confirmation while its timer runs, otherwise the tip. A tip that
 * arrives while another message is up stays stored and appears when that message goes.
 */
#include "HelpLine.h"

#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

#include <algorithm>

#include "StyleSheet.h"

HelpLine::HelpLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pQWid_HelpLine"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(LoadStyleSheet(QStringLiteral(":/Black_HelpLine.css")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("pLbl_HelpIcon"));
    icon_->setMargin(4);
    icon_->setPixmap(QPixmap(QStringLiteral(":/new/prefix1/Res/UI/help.png")));
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("pLbl_HelpTips"));
    text_->setOpenExternalLinks(true);
    text_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // However long the text, the line keeps the width the layout gives it.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text_->setMinimumWidth(50);
    dismiss_ = new QPushButton(QStringLiteral("\u2715"), this);
    dismiss_->setObjectName(QStringLiteral("pBtn_HelpLineDismiss"));
    dismiss_->setToolTip(tr("Dismiss this message"));
    dismiss_->setCursor(Qt::PointingHandCursor);
    dismiss_->setFocusPolicy(Qt::NoFocus);
    dismiss_->hide();
    connect(dismiss_, &QPushButton::clicked, this, &HelpLine::clearFailure);
    layout->addWidget(icon_);
    layout->addWidget(text_, 1);
    layout->addWidget(dismiss_);

    // A single-shot QTimer is already inactive when it emits timeout, so showCurrent then passes
    // over the confirmation. A repeating timer would stay active and keep the confirmation up.
    confirmationTimer_.setSingleShot(true);
    confirmationTimer_.setInterval(kConfirmationMs);
    connect(&confirmationTimer_, &QTimer::timeout, this, &HelpLine::showCurrent);
}

void HelpLine::showTip(const QString& tip) {
    tip_ = tip;
    showCurrent();
}

void HelpLine::showConfirmation(const QString& text) {
    confirmation_ = text;
    // Must come before showCurrent, which takes a running timer as the sign that a confirmation is
    // due. A second confirmation restarts the full period. Time also runs while a failure covers
    // the line, so a confirmation can expire unseen.
    confirmationTimer_.start();
    showCurrent();
}

void HelpLine::showFailure(const QString& pattern, const QString& path, const QString& reason) {
    failurePattern_ = pattern;
    failurePath_ = QDir::toNativeSeparators(path);
    failureReason_ = reason;
    showCurrent();
}

void HelpLine::showFailure(const QString& text) {
    // A non-empty pattern is what marks a failure as shown; the empty path makes showCurrent use
    // the text as it stands, without filling in %1.
    failurePattern_ = text;
    failurePath_.clear();
    failureReason_.clear();
    showCurrent();
}

void HelpLine::clearFailure() {
    if (!failureShown()) return;
    failurePattern_.clear();
    failurePath_.clear();
    failureReason_.clear();
    showCurrent();
}

void HelpLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a failure's text is cut to the label's width, so only it has to be worked out again.
    if (failureShown()) showCurrent();
}

void HelpLine::showCurrent() {
    dismiss_->setVisible(failureShown());
    if (failureShown()) {
        setLook("failure");
        if (failurePath_.isEmpty()) {
            text_->setText(failurePattern_);
            text_->setToolTip(failurePattern_);
            return;
        }
        const QFontMetrics metrics(text_->font());
        const QString reason =
            failureReason_.isEmpty() ? QString() : QStringLiteral(": ") + failureReason_;
        const QString fixed = failurePattern_.arg(QString()) + reason;
        // The path gets what the fixed words leave, less 8 pixels of slack: a 400 pixel label with
        // 150 pixels of fixed text leaves 242. The floor of 12 average characters keeps part of
        // the path readable when the label is very narrow.
        const int room = std::max(metrics.averageCharWidth() * 12,
                                  text_->width() - metrics.horizontalAdvance(fixed) - 8);
        const QString path = metrics.elidedText(failurePath_, Qt::ElideMiddle, room);
        text_->setText(failurePattern_.arg(path) + reason);
        text_->setToolTip(failurePattern_.arg(failurePath_) + reason);
        return;
    }
    text_->setToolTip(tr("Click Open Help Center for more information..."));
    if (confirmationTimer_.isActive()) {
        setLook("confirmation");
        text_->setText(confirmation_);
        return;
    }
    setLook("tip");
    text_->setText(tip_);
}

void HelpLine::setLook(const char* kind) {
    if (text_->property("look").toString() == QLatin1String(kind)) return;
    // Qt does not apply property-based style sheet rules again when a property changes, so the
    // label is unpolished and polished. The check above spares that work when the look stays the
    // same.
    text_->setProperty("look", QLatin1String(kind));
    text_->style()->unpolish(text_);
    text_->style()->polish(text_);
}
