// Putting the two pages of a book capture side by side.
#pragma once

#include <QImage>

// Both pages unscaled and centred in their halves of a white image twice as
// wide as the wider page and as high as the higher one.
QImage MergePages(const QImage& left, const QImage& right);
