// The pieces of the hand-off of selected images to the OCR program "Tessmar":
// the reduced TIFF copies written into the program's temporary folder, the
// Base64 path texts and the OCR program's command line. No widgets: the OCR
// program's own tests build their command lines with these functions.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace OcrHandOff {

using Clock = std::function<QDateTime()>;

// The OCR program's file name and its path in the program directory.
QString programName();
QString programPath(const QString& programDir);

// The name of a copy made at this moment, without suffix:
// "yyyy_MM_dd_hh_mm_ss_fff" (local time).
QString stampFor(const QDateTime& when);

// Writes the OCR copy of one picture into the folder: the picture (format
// read from the content) scaled to a quarter of its width and height (each
// rounded down, proportions kept, fast transformation) and saved as TIFF
// under "<stamp>.tif". When that name is taken (two copies within one
// millisecond, or a file already there) the copy gets "<stamp>_1.tif",
// "<stamp>_2.tif", ...; an existing file is never replaced. The clock gives
// the moment (empty: the local time now).
// Returns the copy's path ("/" separators), or an empty string when the
// picture cannot be read, is smaller than 4 pixels in width or height, the
// folder is empty or missing, or the file cannot be written completely (a
// partly written copy is removed again).
QString writeCopy(const QString& source, const QString& folder, const Clock& clock = Clock());

// The Base64 text (standard alphabet, with padding) of a path in the local
// 8-bit encoding; empty for an empty path.
QString base64PathText(const QString& path);
// The path a Base64 path text stands for; empty when the text is empty or
// not Base64.
QString pathFromBase64Text(const QString& text);

// The OCR program's arguments for a list of images: for each image, in the
// order given, the Base64 path text of its copy, "--source" and the Base64
// path text of its original (originals[i] belongs to copies[i]). An image
// whose copy is empty (not written) is left out; an image without an original
// (empty, or the list is shorter) gets its copy's text alone. "--source"
// cannot be mistaken for a Base64 text: the alphabet has no "-".
QStringList arguments(const QStringList& copies, const QStringList& originals);

// The flag before an original's Base64 path text.
inline QString sourceFlag() {
    return QStringLiteral("--source");
}

}  // namespace OcrHandOff
