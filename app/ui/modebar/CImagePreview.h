// CImagePreview: one result tile of the mode bar. An 80 × 100 picture above a
// caption; a click selects or deselects the tile.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;

class CImagePreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int PictureWidth = 80;
    static constexpr int PictureHeight = 100;

    explicit CImagePreview(QWidget* parent = nullptr);

    // Picture shown while the tile has no image of its own.
    void setPlaceholder(const QString& path);
    void showPlaceholder();
    // Copies image, stretched to 80 × 100, and shows it. 1; -1 for null.
    int setImage(const QImage* image);
    int showOwnImage();
    QImage* image() { return &image_; }
    // Turns the tile's own image by half a turn (only when it has one).
    void rotateHalfTurn();

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setCaption(const QString& text);
    void setClickable(bool clickable) { clickable_ = clickable; }
    bool isClickable() const { return clickable_; }
    bool hasImage() const { return hasImage_; }
    const QString& placeholder() const { return placeholder_; }

    QLabel* pictureLabel() const { return picture_; }
    QLabel* captionLabel() const { return caption_; }

    static QString tileStyle(bool selected);
    static QString captionStyle(bool selected);

signals:
    void SelectedStatusChanged(bool bStatus);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyStyles();

    bool selected_ = false;
    bool hasImage_ = false;
    QString placeholder_;
    bool clickable_ = true;
    QLabel* picture_ = nullptr;
    QLabel* caption_ = nullptr;
    QImage image_;
};
