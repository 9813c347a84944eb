// Output files of the command line: names derived from the input names, never
// overwriting an existing file.
#pragma once

#include <QImage>
#include <QString>

// dir/stem + suffix + "." + ext, or with "-1", "-2", … before the extension
// when that name is taken.
QString freeOutputPath(const QString& dir, const QString& name, const QString& ext);

// The image format for an output derived from inputPath: the input's own
// extension when Qt can write it, else "png".
QString outputExtensionFor(const QString& inputPath);

// Encodes the image and creates the file; fails (without touching anything)
// when the name exists. Writes the chosen path into *written. Returns false
// with *error set on failure; a partly written file is removed.
bool writeNewImage(const QImage& image, const QString& dir, const QString& name, const QString& ext,
                   QString* written, QString* error);
