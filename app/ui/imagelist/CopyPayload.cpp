#include "CopyPayload.h"

#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace CopyPayload {

namespace {

QByteArray urlLines(const QStringList& paths) {
    QByteArray lines;
    for (int i = 0; i < paths.size(); ++i) {
        if (i > 0) lines += '\n';
        lines += QUrl::fromLocalFile(paths[i]).toEncoded(QUrl::FullyEncoded);
    }
    return lines;
}

// Formats never carried over from the earlier contents: a file manager's
// "cut" mark would turn a paste of our copy into a move of the files, and a
// URL list of the earlier files would be read in place of ours.
bool dropped(const QString& format) {
    static const char* const kDropped[] = {
        "application/x-kde-cutselection",
        "application/x-kde4-urilist",
        "x-special/gnome-copied-files",
        "text/uri-list",
    };
    for (const char* name : kDropped) {
        if (format == QLatin1String(name)) return true;
    }
    return false;
}

}  // namespace

QByteArray bytes(const QStringList& paths) {
    return QByteArrayLiteral("copy\n") + urlLines(paths);
}

QMimeData* mimeData(const QStringList& paths) {
    auto* data = new QMimeData;
    // A URI list holds URIs only: a "copy" line would read as a broken one.
    data->setData(QStringLiteral("text/uri-list"), urlLines(paths));
    data->setData(QStringLiteral("x-special/gnome-copied-files"), bytes(paths));
    return data;
}

QMimeData* clipboardData(const QStringList& paths, const QMimeData* keep) {
    auto* data = new QMimeData;
    if (keep) {
        for (const QString& format : keep->formats()) {
            if (!dropped(format)) data->setData(format, keep->data(format));
        }
    }
    const std::unique_ptr<QMimeData> payload(mimeData(paths));
    for (const QString& format : payload->formats()) data->setData(format, payload->data(format));
    return data;
}

const QMimeData* ownContents(const QClipboard* clipboard) {
    const QMimeData* contents = clipboard->mimeData();
    if (contents == nullptr || clipboard->ownsClipboard()) return contents;
    // Another program's contents reach Qt as a stand-in that fetches each
    // format from that program on demand; what this process set itself (on
    // platforms without clipboard ownership, such as offscreen) is a plain
    // object held here.
    return contents->inherits("QInternalMimeData") ? nullptr : contents;
}

}  // namespace CopyPayload
