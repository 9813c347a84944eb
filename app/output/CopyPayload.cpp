/*
 * Turns file paths into encoded URLs and packs them as MIME data in two formats, one with a
 * leading "copy" line and one without. The clipboard variant lays this payload over the formats of
 * an existing object.
 */
#include "CopyPayload.h"

#include <QMimeData>
#include <QUrl>

#include <memory>

namespace CopyPayload {

namespace {

QByteArray urlLines(const QStringList& paths) {
    QByteArray lines;
    for (int i = 0; i < paths.size(); ++i) {
        // The separator goes before each URL but the first, so an empty list gives no bytes.
        if (i > 0) lines += '\n';
        lines += QUrl::fromLocalFile(paths[i]).toEncoded(QUrl::FullyEncoded);
    }
    return lines;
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
        for (const QString& format : keep->formats()) data->setData(format, keep->data(format));
    }
    const std::unique_ptr<QMimeData> payload(mimeData(paths));
    // Copied after the kept formats, because setData() replaces an entry of the same format and
    // the new files must win.
    for (const QString& format : payload->formats()) data->setData(format, payload->data(format));
    return data;
}

}  // namespace CopyPayload
