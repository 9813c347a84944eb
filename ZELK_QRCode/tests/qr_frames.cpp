// Drawing of QR-code frames for tests, benchmarks and fuzz seeds.
#include "qr_frames.h"

#include <qrencode.h>

#include <memory>
#include <opencv2/imgproc.hpp>
#include <stdexcept>

namespace zelk::qrcode::testing {
namespace {

// Turns payload bytes into painted frames: libqrencode yields the module matrix, renderCode
// enlarges it into coloured cells with a margin, and placeCode or frameWithCodes copies the result
// onto a plain frame. Pictures are CV_8UC3 with red in the first channel, so colours are passed as
// r, g, b rather than in OpenCV's customary B, G, R. asQrImage comes last and lends the finished
// pixels to a record without copying them.
cv::Scalar scalarOf(Rgb colour) {
    return cv::Scalar(colour.r, colour.g, colour.b);
}

struct QrcodeRelease {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

cv::Mat qrModules(const Bytes& payload) {
    std::unique_ptr<QRcode, QrcodeRelease> code(
        QRcode_encodeData(static_cast<int>(payload.size()), payload.data(), 0, QR_ECLEVEL_M));
    if (!code) throw std::runtime_error("payload does not fit in a QR code");
    const int side = code->width;
    cv::Mat modules(side, side, CV_8UC1);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // libqrencode keeps other flags in the upper bits of each byte; only the lowest one
            // says whether the module is dark.
            modules.at<unsigned char>(y, x) = code->data[y * side + x] & 1;
        }
    }
    return modules;
}

cv::Mat renderCode(const Bytes& payload, int modulePx, Rgb ink, Rgb paper) {
    const cv::Mat modules = qrModules(payload);
    // The quiet zone counts on both sides: 21 modules at 3 pixels give (21 + 8) * 3 = 87.
    const int side = (modules.cols + 2 * kQuietZoneModules) * modulePx;
    cv::Mat code(side, side, CV_8UC3, scalarOf(paper));
    for (int y = 0; y < modules.rows; ++y) {
        for (int x = 0; x < modules.cols; ++x) {
            if (modules.at<unsigned char>(y, x) == 0) continue;
            const cv::Rect cell((x + kQuietZoneModules) * modulePx,
                                (y + kQuietZoneModules) * modulePx, modulePx, modulePx);
            code(cell).setTo(scalarOf(ink));
        }
    }
    return code;
}

cv::Mat blankFrame(cv::Size size, Rgb fill) {
    return cv::Mat(size, CV_8UC3, scalarOf(fill));
}

void placeCode(cv::Mat& frame, const cv::Mat& code, cv::Point at) {
    code.copyTo(frame(cv::Rect(at, code.size())));
}

cv::Mat frameWithCodes(cv::Size size, const std::vector<Bytes>& payloads, int modulePx,
                       Rgb background, Rgb ink, Rgb paper) {
    cv::Mat frame = blankFrame(size, background);
    cv::Point at(0, 0);
    int rowHeight = 0;
    for (const Bytes& payload : payloads) {
        const cv::Mat code = renderCode(payload, modulePx, ink, paper);
        // Half the code's side: an 87-pixel code leaves 43, so the next one starts at x = 130.
        const int gap = code.cols / 2;
        if (at.x + code.cols > size.width) {
            at = cv::Point(0, at.y + rowHeight + gap);
            rowHeight = 0;
        }
        // Checked again after the wrap, since a code may be wider than the whole frame or the new
        // row may run past the bottom.
        if (at.x + code.cols > size.width || at.y + code.rows > size.height) {
            throw std::runtime_error("codes do not fit in the frame");
        }
        placeCode(frame, code, at);
        at.x += code.cols + gap;
        rowHeight = std::max(rowHeight, code.rows);
    }
    return frame;
}

cv::Mat rotated(const cv::Mat& frame, double degrees, Rgb fill) {
    const cv::Point2f centre(frame.cols / 2.0f, frame.rows / 2.0f);
    const cv::Mat rotation = cv::getRotationMatrix2D(centre, degrees, 1.0);
    cv::Mat result;
    cv::warpAffine(frame, result, rotation, frame.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   scalarOf(fill));
    return result;
}

QrImage asQrImage(cv::Mat& frame) {
    // The record has no row step, so rows must follow each other without padding. It borrows
    // frame's pixels, which must outlive it.
    if (!frame.isContinuous() || frame.type() != CV_8UC3) {
        throw std::invalid_argument("frames must be continuous 8-bit R, G, B");
    }
    return QrImage{frame.data, frame.cols, frame.rows};
}

}  // namespace zelk::qrcode::testing
