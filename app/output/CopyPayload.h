// The payload by which saved images leave the program, on the clipboard and
// in drags: "copy" and the files' URLs, one per line.
#pragma once

#include <QByteArray>
#include <QStringList>

class QMimeData;

namespace CopyPayload {

// "copy\n" followed by the files' fully percent-encoded local-file URLs,
// separated by "\n", without a line end after the last.
QByteArray bytes(const QStringList& paths);

// The payload as desktop file managers take it: the bytes above under
// "x-special/gnome-copied-files", and the URLs alone (the standard URI list)
// under "text/uri-list". The caller owns the object.
QMimeData* mimeData(const QStringList& paths);

}  // namespace CopyPayload
