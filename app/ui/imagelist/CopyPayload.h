// The payload by which saved images leave the program, on the clipboard and
// in drags: "copy" and the files' URLs, one per line.
#pragma once

#include <QByteArray>
#include <QStringList>

class QClipboard;
class QMimeData;

namespace CopyPayload {

// "copy\n" followed by the files' fully percent-encoded local-file URLs,
// separated by "\n", without a line end after the last.
QByteArray bytes(const QStringList& paths);

// The payload as desktop file managers take it: the bytes above under
// "x-special/gnome-copied-files", and the URLs alone (the standard URI list)
// under "text/uri-list". The caller owns the object.
QMimeData* mimeData(const QStringList& paths);

// What a copy of the files puts on the clipboard: every format of `keep`
// (the clipboard's contents so far; may be null) with its data, except the
// marks by which file managers tell a cut from a copy and the earlier files'
// URL lists, then the formats of mimeData(paths), replacing earlier values
// of those types. The caller owns the object.
QMimeData* clipboardData(const QStringList& paths, const QMimeData* keep);

// The clipboard's contents when this program put them there, so that they
// can be read without asking another program; null while another program
// owns the clipboard (reading its data would be a round trip to that
// program per format, on the GUI thread).
const QMimeData* ownContents(const QClipboard* clipboard);

}  // namespace CopyPayload
