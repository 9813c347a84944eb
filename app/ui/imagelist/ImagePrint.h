// Printing of saved images: one image per page, each scaled to fit the
// printable area with its proportions kept and placed at its top-left corner.
#pragma once

#include <QStringList>

class QPrinter;

namespace ImagePrint {

// Paints the files onto the printer, in this order, one per page. A file that
// cannot be read leaves its page empty. Returns false when nothing could be
// painted on the printer (it did not start).
bool printImages(QPrinter& printer, const QStringList& paths);

}  // namespace ImagePrint
