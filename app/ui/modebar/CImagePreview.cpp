#include "CImagePreview.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

namespace {

// The border belongs to the tile alone; the labels inside draw none.
const char kTileFrame[] =
    "CImagePreview{border:1px solid %1;border-radius:1px;background-color:#262B30;}";

}  // namespace

CImagePreview::CImagePreview(QWidget* parent)
    : QWidget(parent), image_(PictureWidth, PictureHeight, QImage::Format_RGB888) {
    image_.fill(Qt::black);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("pictureLabel"));
    picture_->setFixedSize(PictureWidth, PictureHeight);
    picture_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("captionLabel"));
    caption_->setMinimumSize(80, 20);
    caption_->setAlignment(Qt::AlignCenter);
    QFont font = caption_->font();
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    caption_->setFont(font);

    setFixedSize(94, 120);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->addWidget(picture_, 0, 0, Qt::AlignHCenter);
    grid->addWidget(caption_, 1, 0);
    grid->setRowStretch(0, 5);
    grid->setRowStretch(1, 1);

    // A slightly lighter frame until the first selection change.
    setStyleSheet(QString::fromLatin1(kTileFrame).arg(QStringLiteral("#999999")));
    caption_->setStyleSheet(captionStyle(false));
}

QString CImagePreview::tileStyle(bool selected) {
    return QString::fromLatin1(kTileFrame)
        .arg(selected ? QStringLiteral("#28A4FF") : QStringLiteral("#888888"));
}

QString CImagePreview::captionStyle(bool selected) {
    return selected ? QStringLiteral("background-color:#28A4FF;color:white")
                    : QStringLiteral("background-color:#262B30;color:#999999");
}

void CImagePreview::setPlaceholder(const QString& path) {
    placeholder_ = path;
}

void CImagePreview::showPlaceholder() {
    hasImage_ = false;
    if (placeholder_.isEmpty()) return;
    picture_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture_->setPixmap(QPixmap(placeholder_));
}

int CImagePreview::setImage(const QImage* image) {
    if (image == nullptr) return -1;
    QImage scaled =
        image->scaled(PictureWidth, PictureHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (scaled.format() != QImage::Format_RGB888)
        scaled = scaled.convertToFormat(QImage::Format_RGB888);
    image_ = scaled.copy();
    hasImage_ = true;
    return showOwnImage();
}

int CImagePreview::showOwnImage() {
    picture_->setPixmap(QPixmap::fromImage(image_));
    return 1;
}

void CImagePreview::rotateHalfTurn() {
    if (!hasImage_) return;
    image_ = image_.mirrored(true, true);
    showOwnImage();
}

void CImagePreview::setSelected(bool selected) {
    selected_ = selected;
    applyStyles();
}

void CImagePreview::setCaption(const QString& text) {
    caption_->setText(text);
}

void CImagePreview::applyStyles() {
    setStyleSheet(tileStyle(selected_));
    caption_->setStyleSheet(captionStyle(selected_));
    // Before the tile is first shown a new sheet is not applied by itself:
    // the rules read for the layout stay cached. Polish again so a tile
    // selected at start is drawn selected.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(caption_)}) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
}

void CImagePreview::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!clickable_) return;
    selected_ = !selected_;
    emit SelectedStatusChanged(selected_);
    applyStyles();
}

void CImagePreview::mouseDoubleClickEvent(QMouseEvent* event) {
    // The press that precedes a double-click has already toggled the tile.
    event->accept();
}

void CImagePreview::paintEvent(QPaintEvent*) {
    // Lets the style sheet draw the tile's background and border.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
