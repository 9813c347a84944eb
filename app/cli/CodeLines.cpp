// Escaping of decoded texts for lines and JSON Lines.
#include "CodeLines.h"

namespace {

// Turns decoded symbols, file names and error texts into output that stays on one line. Both
// escapers walk the text one UTF-16 unit at a time and append a short escape, a hex escape or the
// character itself. The JSON line builders pass their texts through jsonString and only place the
// finished literals into a fixed object layout. No state is kept between calls, so they may come
// in any order.
QString hexEscape(const char* format, ushort code) {
    return QString::asprintf(format, unsigned(code));
}

}  // namespace

// Escaping the backslash itself keeps the result unambiguous: a line feed becomes \n, while a
// backslash followed by the letter n becomes \\n. Surrogates are not in the control category, so
// both halves of a pair pass through the default branch unchanged.
QString escapeForLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                line += QLatin1String("\\\\");
                break;
            case '\n':
                line += QLatin1String("\\n");
                break;
            case '\r':
                line += QLatin1String("\\r");
                break;
            case '\t':
                line += QLatin1String("\\t");
                break;
            // These two separators have Unicode categories of their own, so the control test in
            // the default branch would let them through and some readers would break the line
            // there.
            case 0x2028:
            case 0x2029:
                line += hexEscape("\\u%04x", c.unicode());
                break;
            default:
                // C0, DEL and C1 controls.
                if (c.category() == QChar::Other_Control)
                    line += hexEscape("\\x%02x", c.unicode());
                else
                    line += c;
        }
    }
    return line;
}

// The result includes its own surrounding quotes, so callers must not add any: a"b comes back as
// "a\"b". The two extra characters reserved are for those quotes.
QString jsonString(const QString& text) {
    QString json;
    json.reserve(text.size() + 2);
    json += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '"':
                json += QLatin1String("\\\"");
                break;
            case '\\':
                json += QLatin1String("\\\\");
                break;
            case '\b':
                json += QLatin1String("\\b");
                break;
            case '\f':
                json += QLatin1String("\\f");
                break;
            case '\n':
                json += QLatin1String("\\n");
                break;
            case '\r':
                json += QLatin1String("\\r");
                break;
            case '\t':
                json += QLatin1String("\\t");
                break;
            default:
                // JSON requires the C0 controls escaped; DEL, the C1 controls
                // and the two separators are escaped too so that no reader
                // sees a line break or an invisible byte inside a string.
                if (c.unicode() < 0x20 || c.category() == QChar::Other_Control ||
                    c.unicode() == 0x2028 || c.unicode() == 0x2029)
                    json += hexEscape("\\u%04x", c.unicode());
                else
                    json += c;
        }
    }
    json += QLatin1Char('"');
    return json;
}

// The name is chosen by the low byte alone, but an unknown code is printed whole: 525 (0x20D)
// masks to 13 and gives EAN-13, while 513 (0x201) masks to 1 and gives "type 513".
QString symbolTypeName(int type) {
    // zbar's symbol types; the bits above the low byte flag add-ons.
    switch (type & 0xff) {
        case 2:
            return QStringLiteral("EAN-2");
        case 5:
            return QStringLiteral("EAN-5");
        case 8:
            return QStringLiteral("EAN-8");
        case 9:
            return QStringLiteral("UPC-E");
        case 10:
            return QStringLiteral("ISBN-10");
        case 12:
            return QStringLiteral("UPC-A");
        case 13:
            return QStringLiteral("EAN-13");
        case 14:
            return QStringLiteral("ISBN-13");
        case 15:
            return QStringLiteral("COMPOSITE");
        case 25:
            return QStringLiteral("I2/5");
        case 34:
            return QStringLiteral("DataBar");
        case 35:
            return QStringLiteral("DataBar-Exp");
        case 38:
            return QStringLiteral("Codabar");
        case 39:
            return QStringLiteral("CODE-39");
        case 57:
            return QStringLiteral("PDF417");
        case 64:
            return QStringLiteral("QR-Code");
        case 80:
            return QStringLiteral("SQ-Code");
        case 93:
            return QStringLiteral("CODE-93");
        case 128:
            return QStringLiteral("CODE-128");
        default:
            return QStringLiteral("type %1").arg(type);
    }
}

QString codeJsonLine(const QString& file, const DecodedSymbol& symbol) {
    QString points = QStringLiteral("[]");
    if (symbol.x >= 0 && symbol.y >= 0)
        points = QStringLiteral("[[%1,%2]]").arg(symbol.x).arg(symbol.y);
    // The arguments must stay together in one arg() call of strings, which fills the placeholders
    // in a single pass. With chained calls, a decoded text containing "%4" would itself be taken
    // for a placeholder.
    return QStringLiteral("{\"file\":%1,\"type\":%2,\"text\":%3,\"points\":%4,\"reader\":%5}")
        .arg(jsonString(file), jsonString(symbolTypeName(symbol.type)),
             jsonString(QString::fromUtf8(symbol.data.constData(), symbol.data.size())), points,
             jsonString(QString::fromLatin1(symbol.readerName())));
}

QString noCodeJsonLine(const QString& file) {
    return QStringLiteral("{\"file\":%1,\"codes\":[]}").arg(jsonString(file));
}

QString errorJsonLine(const QString& file, const QString& error) {
    return QStringLiteral("{\"file\":%1,\"error\":%2}").arg(jsonString(file), jsonString(error));
}
