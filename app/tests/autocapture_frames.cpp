// Drawing of the synthetic book frames and the shot timelines.
#include "autocapture_frames.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace autocapture_frames {
namespace {

const QColor kDesk(45, 42, 40);
const QColor kPaper(236, 232, 224);
const QColor kInk(40, 40, 48);
const QColor kSkin(205, 160, 130);
const QRect kBook(90, 70, 460, 340);

// A small fast generator: each frame's noise is its own, and reproducible.
struct XorShift {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Text lines of each page of a spread: their lengths and gaps come from the
// spread number, so every spread looks different and the same spread alike.
void drawPage(QPainter& p, const QRectF& page, uint32_t seed) {
    XorShift rng{seed * 2654435761u + 1u};
    p.fillRect(page, kPaper);
    double y = page.top() + 18;
    while (y < page.bottom() - 18) {
        const int r = int(rng.next() % 100);
        if (r < 12) {  // a paragraph gap
            y += 14;
            continue;
        }
        const double left = page.left() + 16 + (r < 25 ? 14 : 0);
        const double length = page.width() - 40 - (rng.next() % 90);
        p.fillRect(QRectF(left, y, std::max(20.0, length - (left - page.left() - 16)), 4), kInk);
        y += 10;
    }
    // A block picture or heading on some pages.
    if (seed % 3 == 0)
        p.fillRect(QRectF(page.left() + 30, page.top() + 40, 90, 60), QColor(90, 110, 140));
}

}  // namespace

QImage drawShot(const Shot& shot, unsigned noiseSeed) {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(kDesk);
    {
        QPainter p(&image);
        // Antialiased, so that a book moved by a fraction of a pixel looks so.
        p.setRenderHint(QPainter::Antialiasing);
        if (shot.spread >= 0) {
            const QRectF book = QRectF(kBook).translated(shot.bookShift, 0);
            const QRectF left(book.left(), book.top(), book.width() / 2, book.height());
            const QRectF right(book.left() + book.width() / 2, book.top(), book.width() / 2,
                               book.height());
            drawPage(p, left, uint32_t(2 * shot.spread));
            drawPage(p, right, uint32_t(2 * shot.spread + 1));
            p.fillRect(QRectF(book.center().x() - 2, book.top(), 4, book.height()),
                       QColor(120, 115, 110));
            // Two fingers holding the page edges.
            p.setPen(Qt::NoPen);
            p.setBrush(kSkin);
            p.drawEllipse(QRectF(book.left() - 10, book.center().y() - 30, 26, 60));
            p.drawEllipse(QRectF(book.right() - 16, book.center().y() - 30, 26, 60));
        }
        if (shot.handX >= 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(kSkin);
            p.drawEllipse(QPoint(shot.handX, kHeight / 2), 90, 130);
            p.drawRect(QRect(shot.handX - 60, kHeight / 2, 120, kHeight));
        }
    }
    XorShift rng{noiseSeed * 747796405u + 2891336453u};
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width() * 3; ++x) {
            // Sum of four uniforms 0..7: close to normal, σ ≈ 4.6 levels.
            const uint32_t r = rng.next();
            const int noise =
                int(r & 7u) + int((r >> 3) & 7u) + int((r >> 6) & 7u) + int((r >> 9) & 7u) - 14;
            const double level = row[x] * shot.gain + shot.offset + noise;
            row[x] = uchar(std::clamp(int(level + 0.5), 0, 255));
        }
    }
    return image;
}

Shot Timeline::last() const {
    return shots_.empty() ? Shot() : shots_.back();
}

void Timeline::add(Shot shot) {
    shot.outlineFound = outlineFound_ && shot.spread >= 0;
    const double t = rampFrames_ > 0 ? double(std::min(rampDone_, rampFrames_)) / rampFrames_ : 1.0;
    shot.gain = gainFrom_ + (gainTo_ - gainFrom_) * t;
    shot.offset = offsetFrom_ + (offsetTo_ - offsetFrom_) * t;
    ++rampDone_;
    shots_.push_back(shot);
}

Timeline& Timeline::rest(int spread, int ms) {
    Shot shot = last();
    shot.spread = spread;
    shot.handX = -1;
    for (int t = 0; t < ms; t += frameMs_) add(shot);
    return *this;
}

Timeline& Timeline::turn(int to) {
    Shot shot = last();
    const int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        // In from the right edge (a quarter of the hand in view) to the
        // gutter and back out.
        const int along = i <= steps / 2 ? i : steps - i;
        shot.handX = kWidth + 40 - along * 60;
        if (i == steps / 2) shot.spread = to;
        add(shot);
    }
    shot.handX = -1;
    add(shot);
    return *this;
}

Timeline& Timeline::handPasses() {
    return turn(last().spread);
}

Timeline& Timeline::slide(double pixels, double step) {
    Shot shot = last();
    const double end = shot.bookShift + pixels;
    while (shot.bookShift + step <= end + 1e-9) {
        shot.bookShift += step;
        add(shot);
    }
    return *this;
}

Timeline& Timeline::lightRamp(double gain, double offset, int ms) {
    const Shot now = last();
    gainFrom_ = now.gain;
    offsetFrom_ = now.offset;
    gainTo_ = gain;
    offsetTo_ = offset;
    rampFrames_ = std::max(1, ms / frameMs_);
    rampDone_ = 0;
    return *this;
}

Timeline& Timeline::outline(bool found) {
    outlineFound_ = found;
    return *this;
}

}  // namespace autocapture_frames
