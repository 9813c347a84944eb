// The second camera's picture beside or inside a saved image: the name of the
// separate copy and the pasting of the picture into a corner.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

namespace PictureInPicture {

// Corners in the order of the position list.
enum Corner { LeftUp = 0, RightUp = 1, LeftDown = 2, RightDown = 3 };

// "_vice" inserted four characters before the end (in front of a dot and a
// three-letter extension); empty for a name shorter than that.
QString viceFileName(const QString& fileName);

// Where the frame's top-left pixel goes for a corner.
QPoint cornerOffset(const QSize& image, const QSize& frame, int corner);

// Copies the frame (R, G, B) unscaled into the image (converted to R, G, B)
// at the corner. false, leaving the image unchanged, when either is empty,
// the frame is wider or taller than the image or the corner is unknown.
bool paste(QImage& image, const QImage& frame, int corner);

}  // namespace PictureInPicture
