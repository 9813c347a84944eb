/*
 * Parses a comma separated list of "vendor:product" entries; a bad entry is dropped and the rest
 * are still read.
 */
#include "ViceCameraIds.h"

#include <QStringList>

namespace {

bool parseHex16(const QString& text, uint16_t* value) {
    const QString t = text.trimmed();
    // Four hexadecimal digits reach at most 0xFFFF, so the cast to 16 bits below loses nothing.
    if (t.isEmpty() || t.size() > 4) return false;
    bool ok = false;
    const uint parsed = t.toUInt(&ok, 16);
    if (!ok) return false;
    *value = static_cast<uint16_t>(parsed);
    return true;
}

}  // namespace

QList<UsbId> parseViceIds(const QString& text) {
    QList<UsbId> ids;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        uint16_t vid = 0, pid = 0;
        if (parts.size() == 2 && parseHex16(parts[0], &vid) && parseHex16(parts[1], &pid))
            ids << UsbId(vid, pid);
    }
    return ids;
}
