// How vellora-scan writes decoded codes: one escaped text line per code, or
// one JSON object per line for scripts.
#pragma once

#include <QString>

#include "CQRCodeProcess.h"

// The text with backslash, line feed, carriage return and tab written as
// \\, \n, \r and \t, every other control character as \xHH (its code point)
// and the line and paragraph separators as \u2028 and \u2029, so that it
// always takes exactly one line.
QString escapeForLine(const QString& text);

// A JSON string literal: quotes, backslash and the control characters
// escaped (\b \f \n \r \t, the others as \u00XX), everything else kept as it
// is, so the line stays UTF-8.
QString jsonString(const QString& text);

// The symbology's name ("QR-Code", "EAN-13", ...) of a zbar type code; an
// unknown code as "type N".
QString symbolTypeName(int type);

// {"file":…,"type":…,"text":…,"points":[[x,y]],"reader":…}; points is empty
// when the decoder reports no point for the code; reader is "zbar" or "zxing".
QString codeJsonLine(const QString& file, const DecodedSymbol& symbol);
// {"file":…,"codes":[]}: a readable file without any code.
QString noCodeJsonLine(const QString& file);
// {"file":…,"error":…}: a file that could not be read.
QString errorJsonLine(const QString& file, const QString& error);
