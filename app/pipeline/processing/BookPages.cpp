// MergePages.
#include "BookPages.h"

#include <QPainter>

#include <algorithm>

// Draws both pages onto one white canvas with equal halves; a missing page leaves its half white,
// and two missing pages give a null image.
QImage MergePages(const QImage& left, const QImage& right) {
    const int w = std::max(left.width(), right.width());
    const int h = std::max(left.height(), right.height());
    if (w <= 0 || h <= 0) return {};
    QImage merged(2 * w, h, QImage::Format_RGB888);
    merged.fill(Qt::white);
    QPainter painter(&merged);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage((w - left.width()) / 2, (h - left.height()) / 2, left);
    // With widths 100 and 80, this page starts at 110.
    painter.drawImage(w + (w - right.width()) / 2, (h - right.height()) / 2, right);
    return merged;
}
