// Reading and writing the decoder's fuzz inputs.
#include "fuzz_frame.h"

#include <algorithm>

namespace zelk::qrcode::fuzzing {

// Maps between fuzz input bytes and decoder frames, so that the fuzzer can read what the seed
// writer stores. Parsing accepts a string of any length: missing header bytes count as zero, and
// the sides are reduced to the permitted range.
FuzzFrame parseFuzzFrame(const uint8_t* data, size_t size) {
    uint8_t header[kHeaderBytes] = {};
    std::copy_n(data, std::min(size, kHeaderBytes), header);
    FuzzFrame frame;
    // Bytes 0x58 0x02 give 600, and 600 % 513 = 87.
    frame.width = (header[0] | header[1] << 8) % (kMaxSide + 1);
    frame.height = (header[2] | header[3] << 8) % (kMaxSide + 1);
    frame.max = static_cast<int8_t>(header[4]);
    frame.pixels.assign(static_cast<size_t>(frame.width) * frame.height * 3, 0);
    if (size > kHeaderBytes) {
        const uint8_t* source = data + kHeaderBytes;
        const size_t available = size - kHeaderBytes;
        // The size check above keeps available from being zero in this modulo.
        for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = source[i % available];
    }
    return frame;
}

std::vector<uint8_t> serializeFuzzFrame(int32_t width, int32_t height, int32_t max,
                                        const unsigned char* rgb) {
    // Only a max from -128 to 127 survives the one-byte field.
    std::vector<uint8_t> bytes = {
        static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
        static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8),
        static_cast<uint8_t>(static_cast<int8_t>(max))};
    bytes.insert(bytes.end(), rgb, rgb + static_cast<size_t>(width) * height * 3);
    return bytes;
}

}  // namespace zelk::qrcode::fuzzing
