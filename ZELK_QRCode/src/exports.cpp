// The exported C functions of ZELK_QRCode: argument checks in the documented
// order, then the decoder; nothing thrown gets past here.
#include "ZELK_QRCode.h"
#include "symbol_decoder.h"
#include "vellora/c_boundary.h"

namespace {
constexpr std::int32_t kInvalidInput = -1;
constexpr std::int32_t kEmptyImage = -2;
}  // namespace

extern "C" {

VELLORA_EXPORT int32_t ZELK_QRCode_Decoding(const QrImage* img, QrSymbol* out, int32_t max) {
    return vellora::guardedCall<int32_t>(kInvalidInput, [&]() -> int32_t {
        if (img == nullptr || out == nullptr) return kInvalidInput;
        if (img->width < 0 || img->height < 0) return kInvalidInput;
        if (img->data == nullptr || img->width == 0 || img->height == 0) return kEmptyImage;
        if (!zelk::qrcode::frameSizeSupported(img->width, img->height)) return kInvalidInput;
        return zelk::qrcode::decodeSymbols(img->data, img->width, img->height, out, max);
    });
}

VELLORA_EXPORT int32_t ZELK_QRCode_Encoding(void) {
    return 1;
}

}  // extern "C"
