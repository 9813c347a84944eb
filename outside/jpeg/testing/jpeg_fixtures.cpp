// JPEG fixtures for the converter tests.
#include "jpeg_fixtures.h"

#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <stdexcept>

namespace vellora::testing {

// Makes JPEG bytes for tests and measures what comes back from them. A picture is drawn in four
// colours, turned into its stored form and encoded by OpenCV, libjpeg or TurboJPEG; an Exif block
// can then be spliced into the finished bytes. On the way back, decoded pixels are averaged per
// quadrant and held against the same colour table the drawing used. The picture comes out upright
// only when the turn and the Exif block are given the same orientation.
const cv::Scalar kQuadrantColours[4] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {127, 127, 127}};

// The halves round down, so an odd column or row goes to the right or bottom: width 5 gives 2 and
// 3. Together the four rectangles cover every pixel, which matters because the new Mat starts
// uninitialised.
cv::Mat quadrantPicture(int width, int height) {
    cv::Mat picture(height, width, CV_8UC3);
    const int midX = width / 2;
    const int midY = height / 2;
    picture(cv::Rect(0, 0, midX, midY)).setTo(kQuadrantColours[0]);
    picture(cv::Rect(midX, 0, width - midX, midY)).setTo(kQuadrantColours[1]);
    picture(cv::Rect(0, midY, midX, height - midY)).setTo(kQuadrantColours[2]);
    picture(cv::Rect(midX, midY, width - midX, height - midY)).setTo(kQuadrantColours[3]);
    return picture;
}

std::vector<cv::Scalar> quadrantMeans(const cv::Mat& picture) {
    std::vector<cv::Scalar> means;
    const int w = picture.cols / 2;
    const int h = picture.rows / 2;
    for (int i = 0; i < 4; ++i) {
        const int x = (i % 2) * w;
        const int y = (i / 2) * h;
        // Sampling only the middle third keeps blurred quadrant borders out of the mean. For 64x48
        // the top right quadrant is read at x 42..51, y 8..15.
        means.push_back(cv::mean(picture(cv::Rect(x + w / 3, y + h / 3, w / 3, h / 3))));
    }
    return means;
}

bool showsQuadrants(const cv::Mat& picture, double tolerance, std::string& why) {
    // Below 6 pixels a side the sampled third shrinks to nothing: 5 / 2 / 3 is 0, while 6 / 2 / 3
    // is 1.
    if (picture.empty() || picture.cols < 6 || picture.rows < 6 || picture.channels() != 3) {
        why = "no picture";
        return false;
    }
    const std::vector<cv::Scalar> means = quadrantMeans(picture);
    bool ok = true;
    why.clear();
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(means[i][c] - kQuadrantColours[i][c]) > tolerance) ok = false;
        }
        // Written for passing quadrants too, so a failure message shows the whole arrangement and
        // a wrong turn can be recognised from it.
        why += "(" + std::to_string(static_cast<int>(means[i][0])) + "," +
               std::to_string(static_cast<int>(means[i][1])) + "," +
               std::to_string(static_cast<int>(means[i][2])) + ") ";
    }
    return ok;
}

cv::Mat storedForOrientation(const cv::Mat& upright, int orientation) {
    cv::Mat stored;
    switch (orientation) {
        case 2:  // shown mirrored left-right: stored mirrored
            cv::flip(upright, stored, 1);
            break;
        case 3:
            cv::rotate(upright, stored, cv::ROTATE_180);
            break;
        case 4:
            cv::flip(upright, stored, 0);
            break;
        case 5:  // a transposition undoes itself
            cv::transpose(upright, stored);
            break;
        case 6:  // shown turned clockwise: stored turned counter-clockwise
            cv::rotate(upright, stored, cv::ROTATE_90_COUNTERCLOCKWISE);
            break;
        case 7:  // the anti-diagonal mirror undoes itself
            // The two steps together mirror on the anti-diagonal. In a 64x48 picture, pixel (0,0)
            // goes to (47,0) by the turn and to (47,63) by the flip.
            cv::rotate(upright, stored, cv::ROTATE_90_CLOCKWISE);
            cv::flip(stored, stored, 0);
            break;
        case 8:
            cv::rotate(upright, stored, cv::ROTATE_90_CLOCKWISE);
            break;
        default:
            // Orientation 1 and values outside 1..8 get a copy, so changing the result leaves the
            // caller's picture alone.
            stored = upright.clone();
    }
    return stored;
}

cv::Mat uprightFromStored(const cv::Mat& stored, int orientation) {
    // Turns by a quarter undo each other; every other case undoes itself.
    const int inverse = orientation == 6 ? 8 : (orientation == 8 ? 6 : orientation);
    return storedForOrientation(stored, inverse);
}

cv::Mat decodeLeniently(const std::vector<uint8_t>& jpeg) {
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    cv::Mat bgr;
    if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                            &colourspace) == 0) {
        bgr.create(height, width, CV_8UC3);
        // TurboJPEG returns nonzero for warnings as well, so the error code decides: after a
        // warning the pixels are kept, after a real error they are dropped. Pitch 0 means tightly
        // packed rows, as in a newly created Mat.
        if (tjDecompress2(handle, jpeg.data(), jpeg.size(), bgr.data, width, 0, height, TJPF_BGR,
                          0) != 0 &&
            tjGetErrorCode(handle) != TJERR_WARNING) {
            bgr.release();
        }
    }
    tjDestroy(handle);
    return bgr;
}

std::vector<uint8_t> encodeJpeg(const cv::Mat& bgr, int quality, const std::vector<int>& extra) {
    std::vector<int> params = {cv::IMWRITE_JPEG_QUALITY, quality};
    // OpenCV reads these as key and value pairs, so `extra` needs an even length.
    params.insert(params.end(), extra.begin(), extra.end());
    std::vector<uint8_t> jpeg;
    if (!cv::imencode(".jpg", bgr, jpeg, params)) throw std::runtime_error("imencode failed");
    return jpeg;
}

std::vector<uint8_t> unusualSamplingJpeg(const cv::Mat& bgr) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);  // fixtures are valid: an error exits
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // With a null buffer libjpeg allocates one itself and enlarges it as needed; the caller has to
    // free it.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(bgr.cols);
    cinfo.image_height = static_cast<JDIMENSION>(bgr.rows);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and overwrites the sampling factors, so those are set
    // afterwards.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    // Each 16x16 pixel MCU then holds four Y blocks, two Cb and one Cr.
    const int factors[3][2] = {{2, 2}, {2, 1}, {1, 1}};
    for (int c = 0; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = factors[c][0];
        cinfo.comp_info[c].v_samp_factor = factors[c][1];
    }
    jpeg_start_compress(&cinfo, TRUE);
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.ptr<uint8_t>(static_cast<int>(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copied only after jpeg_finish_compress, which flushes the last bytes and settles the pointer
    // and size.
    std::vector<uint8_t> bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

std::vector<uint8_t> adobeCmykJpeg(const cv::Mat& bgr) {
    cv::Mat stored(bgr.rows, bgr.cols, CV_8UC4);
    for (int y = 0; y < bgr.rows; ++y) {
        for (int x = 0; x < bgr.cols; ++x) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
            const int r = p[2], g = p[1], b = p[0];
            const int maximum = std::max({r, g, b});
            const int k = 255 - maximum;
            // Black has maximum 0 and would divide by zero; it gets no colour ink, only full K.
            // Grey 127 gives inks 0, 0, 0 and K 128, stored as 255, 255, 255, 127.
            auto ink = [maximum](int v) {
                return maximum == 0 ? 0 : (maximum - v) * 255 / maximum;
            };
            stored.at<cv::Vec4b>(y, x) =
                cv::Vec4b(static_cast<uint8_t>(255 - ink(r)), static_cast<uint8_t>(255 - ink(g)),
                          static_cast<uint8_t>(255 - ink(b)), static_cast<uint8_t>(255 - k));
        }
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle, stored.data, stored.cols, 0, stored.rows, TJPF_CMYK,
                                   &jpeg, &size, TJSAMP_444, 95, 0);
    std::vector<uint8_t> bytes;
    if (status == 0) bytes.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    // Thrown only once the buffer and handle are released, so a failure leaks neither.
    if (bytes.empty()) throw std::runtime_error("TurboJPEG could not make a CMYK JPEG");
    return bytes;
}

std::vector<uint8_t> withExifBlock(const std::vector<uint8_t>& jpeg,
                                   const std::vector<uint8_t>& tiff) {
    std::vector<uint8_t> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // The length field counts itself but not the FF E1 before it. A 38-byte TIFF block makes a
    // 48-byte segment with length 46.
    const size_t length = segment.size() - 2;
    if (length > 0xFFFF) throw std::runtime_error("Exif block too long");
    segment[2] = static_cast<uint8_t>(length >> 8);
    segment[3] = static_cast<uint8_t>(length & 0xFF);
    std::vector<uint8_t> out;
    out.reserve(jpeg.size() + segment.size());
    // The first two bytes are SOI, which must stay in front; `jpeg` must hold at least those two.
    out.insert(out.end(), jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The layout is fixed at 38 bytes: entry count at 8, entries at 10 and 22, orientation value at
// 30. Tests patch the block at these offsets, so moving a field breaks them.
std::vector<uint8_t> orientationTiff(int orientation, bool bigEndian, bool asLong) {
    std::vector<uint8_t> tiff;
    auto put16 = [&](uint32_t v) {
        if (bigEndian) {
            tiff.push_back(static_cast<uint8_t>(v >> 8));
            tiff.push_back(static_cast<uint8_t>(v));
        } else {
            tiff.push_back(static_cast<uint8_t>(v));
            tiff.push_back(static_cast<uint8_t>(v >> 8));
        }
    };
    auto put32 = [&](uint32_t v) {
        if (bigEndian) {
            put16(v >> 16);
            put16(v & 0xFFFF);
        } else {
            put16(v & 0xFFFF);
            put16(v >> 16);
        }
    };
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    put16(42);
    put32(8);  // IFD0 right after the header
    put16(2);  // two entries
    // XResolution-like entry first, so the reader has to look past one.
    put16(0x0100);  // ImageWidth, SHORT, 1
    put16(3);
    put32(1);
    put16(640);
    put16(0);
    put16(0x0112);  // Orientation, SHORT (or LONG), 1
    put16(asLong ? 4 : 3);
    put32(1);
    if (asLong) {
        put32(static_cast<uint32_t>(orientation));
    } else {
        // A SHORT fills the first half of the four-byte field in both byte orders. Written with
        // put32, a big-endian 6 would land in the second half and read as 0.
        put16(static_cast<uint32_t>(orientation));
        put16(0);
    }
    put32(0);  // no IFD1
    return tiff;
}

// Expects segments back to back, without fill bytes. The length includes its own two bytes, so a
// segment ends at pos + 2 + length.
size_t scanDataStart(const std::vector<uint8_t>& jpeg) {
    size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        const int marker = jpeg[pos + 1];
        const size_t length = (size_t{jpeg[pos + 2]} << 8) | jpeg[pos + 3];
        if (marker == 0xDA) return pos + 2 + length;
        pos += 2 + length;
    }
    return 0;
}

int frameComponents(const std::string& jpeg) {
    size_t pos = 2;
    // The casts matter where char is signed: 0xFF would otherwise compare as -1.
    while (pos + 4 <= jpeg.size() && static_cast<uint8_t>(jpeg[pos]) == 0xFF) {
        const int marker = static_cast<uint8_t>(jpeg[pos + 1]);
        const size_t length = (size_t{static_cast<uint8_t>(jpeg[pos + 2])} << 8) |
                              static_cast<uint8_t>(jpeg[pos + 3]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            // The count follows marker (2), length (2), precision (1), height (2) and width (2),
            // hence offset 9.
            return pos + 9 < jpeg.size() ? static_cast<uint8_t>(jpeg[pos + 9]) : 0;
        }
        pos += 2 + length;
    }
    return 0;
}

}  // namespace vellora::testing
