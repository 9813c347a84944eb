#pragma once

#include <QString>

// Reads a style sheet from the compiled-in resource bundle (":/Black_Title.css",
// ":/new/prefix1/Black_Common.css", ...). A missing file is reported on the
// debug output and yields an empty sheet, so the widget keeps the platform
// look. The text ends at the first NUL byte and is read as Latin-1.
QString LoadStyleSheet(const QString& path);
