// The exports of the built ZELK_QRCode.so, loaded once per test program the
// way the program loads them, plus helpers for checking QrSymbol records.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ZELK_QRCode.h"
#include "loaded_library.h"
#include "zbar_reference.h"

namespace zelk::qrcode::testing {

struct QrExports {
    decltype(ZELK_QRCode_Decoding)* decoding;
    decltype(ZELK_QRCode_Encoding)* encoding;
};

inline const QrExports& qrExports() {
    static vellora::testing::LoadedLibrary library("ZELK_QRCode");
    static const QrExports exports{
        library.symbol<decltype(ZELK_QRCode_Decoding)>("ZELK_QRCode_Decoding"),
        library.symbol<decltype(ZELK_QRCode_Encoding)>("ZELK_QRCode_Encoding")};
    return exports;
}

// Output arrays start filled with this byte so that untouched records show.
inline constexpr unsigned char kFillByte = 0xA5;

inline std::vector<QrSymbol> patternedRecords(size_t count) {
    std::vector<QrSymbol> records(count);
    std::memset(records.data(), kFillByte, count * sizeof(QrSymbol));
    return records;
}

inline bool recordUntouched(const QrSymbol& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof(QrSymbol); ++i) {
        if (bytes[i] != kFillByte) return false;
    }
    return true;
}

// The record the library must write at `position` for a symbol zbar reports:
// zero-filled, location point number `position`, at most 1024 text bytes.
inline QrSymbol expectedRecord(const ReferenceSymbol& symbol, size_t position) {
    QrSymbol record;
    std::memset(&record, 0, sizeof record);
    record.symbolType = symbol.type;
    record.textLength = static_cast<int32_t>(symbol.data.size());
    const bool hasPoint = position < symbol.location.size();
    record.x = hasPoint ? symbol.location[position].x : -1;
    record.y = hasPoint ? symbol.location[position].y : -1;
    std::memcpy(record.text, symbol.data.data(),
                std::min<size_t>(symbol.data.size(), ZELK_QRCODE_TEXT_CAPACITY));
    return record;
}

inline ::testing::AssertionResult sameRecord(const QrSymbol& actual, const QrSymbol& expected) {
    if (std::memcmp(&actual, &expected, sizeof(QrSymbol)) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "record differs: type " << actual.symbolType << " vs " << expected.symbolType
           << ", length " << actual.textLength << " vs " << expected.textLength << ", point ("
           << actual.x << ", " << actual.y << ") vs (" << expected.x << ", " << expected.y
           << "), text bytes equal: "
           << (std::memcmp(actual.text, expected.text, sizeof actual.text) == 0);
}

inline Bytes storedText(const QrSymbol& record) {
    const size_t stored = std::min<size_t>(static_cast<size_t>(std::max(record.textLength, 0)),
                                           ZELK_QRCODE_TEXT_CAPACITY);
    return Bytes(record.text, record.text + stored);
}

}  // namespace zelk::qrcode::testing
