// The USB vendor and product identifiers of the supported secondary cameras,
// as the settings file lists them: "vvvv:pppp" pairs of hexadecimal numbers
// separated by commas.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

using UsbId = QPair<uint16_t, uint16_t>;  // vendor, product

// The pairs of the text in their order; entries that are not two
// hexadecimal numbers of at most four digits are skipped.
QList<UsbId> parseViceIds(const QString& text);
