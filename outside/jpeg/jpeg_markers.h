// What the marker segments of a JPEG file say about showing it: the EXIF
// orientation (APP1) and the Adobe marker (APP14), which tells that stored
// CMYK values are inverted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vellora::outside {

struct JpegMarkers {
    // EXIF orientation of IFD0 (tag 0x0112), 1..8; 1 when absent or invalid.
    //   1 upright      2 mirrored left-right   3 turned 180   4 mirrored top-bottom
    //   5 transposed   6 turned 90 clockwise   7 transversed  8 turned 90 counter-clockwise
    // (the turn that makes the stored picture upright).
    int orientation = 1;
    // Where the orientation's value sits in the file (0 when there is none),
    // its width in bytes (2 SHORT, 4 LONG) and byte order, so that it can be
    // rewritten.
    size_t orientationOffset = 0;
    int orientationBytes = 2;
    bool orientationBigEndian = false;
    // An APP14 "Adobe" segment was seen before the scan.
    bool adobe = false;
};

// Walks the segments from SOI to the first scan, reading only inside
// [data, data + size) (the bytes are outside input). Stops quietly at the
// first thing that is not a well-formed segment, keeping what it found.
JpegMarkers readJpegMarkers(const uint8_t* data, size_t size);

// True for 5..8: the upright picture has the stored width as its height.
inline bool turnsSideways(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

}  // namespace vellora::outside
