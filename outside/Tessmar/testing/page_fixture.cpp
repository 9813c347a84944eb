/*
 * Draws known words as a page on a dark desk, softens and roughens the picture like a camera
 * frame, and scores recognised text against the words drawn. renderTestPage() returns the printed
 * words beside the images, so they can go straight to scoreText() as the expected list. Scoring
 * normalises both sides first; recall then ignores word order, while the character error rate
 * depends on it. The noise comes from a fixed seed, so it is the same in each call.
 */
#include "page_fixture.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace tessmar::testing {

namespace {

const char* const kText =
    "The document camera stands on the desk and looks straight down at the page. "
    "It takes a picture of eight million pixels in a fraction of a second, finds the "
    "edges of the sheet, cuts it from the dark background and turns it upright. "
    "Many offices use such cameras to keep copies of contracts, invoices, letters and "
    "forms without feeding every sheet through a scanner. A library may record old "
    "books whose spines would break on a flatbed glass. Teachers show worksheets to a "
    "whole class, and clerks check identity cards at a counter. When the picture is "
    "saved, the program can also read the printed words, so that the text may be "
    "copied into a letter, searched later or kept beside the image in a document. "
    "Good light, a flat sheet and a steady stand give the clearest result, while "
    "shadows, glare and curled corners make reading harder for any machine.";

// "Camera," becomes "camera"; a word made only of punctuation becomes empty, and the callers drop
// it.
QString normalise(const QString& word) {
    QString result;
    for (const QChar c : word) {
        if (c.isLetterOrNumber()) result += c.toLower();
    }
    return result;
}

QStringList normalisedWords(const QString& text) {
    QStringList result;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QString n = normalise(word);
        if (!n.isEmpty()) result << n;
    }
    return result;
}

// Levenshtein distance with two rows instead of a full table: previous holds the costs for one
// character less of a. For "cat" and "cut" the rows are 0 1 2 3, then 1 0 1 2, 2 1 1 2 and 3 2 2
// 1, so the distance is 1.
int editDistance(const QString& a, const QString& b) {
    std::vector<int> previous(b.size() + 1), current(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j) previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The swap leaves the newest row in previous; with an empty a this is still the first row,
    // which gives the length of b.
    return previous[b.size()];
}

}  // namespace

TestPage renderTestPage(const QString& text, int xHeight) {
    TestPage result;
    result.words = (text.isEmpty() ? QString::fromLatin1(kText) : text)
                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);

    const int width = 3264, height = 2448;
    QImage capture(width, height, QImage::Format_RGB32);
    capture.fill(QColor(46, 44, 42));  // dark desk
    // An A4 page, upright, nearly filling the frame's height.
    const int pageHeight = 2300;
    // 2300 / 1.4142 is cut to 1626, which puts the page's left edge at 819 and its top at 74.
    const int pageWidth = static_cast<int>(pageHeight / 1.4142);
    result.pageRect =
        QRect((width - pageWidth) / 2, (height - pageHeight) / 2, pageWidth, pageHeight);

    QPainter painter(&capture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(result.pageRect, QColor(236, 233, 226));

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(50);
    // The x-height is measured at 50 pixels and scaled from there. If it were 26, a wanted 27
    // would give 50 * 27 / 26 + 0.5, cut to a font size of 52.
    const int probe = QFontMetrics(font).xHeight();
    font.setPixelSize(std::max(8, static_cast<int>(50.0 * xHeight / std::max(1, probe) + 0.5)));
    const QFontMetrics metrics(font);
    // The measured value is returned, as whole-pixel font sizes may miss the requested one
    // slightly.
    result.xHeight = metrics.xHeight();
    painter.setFont(font);
    painter.setPen(QColor(32, 32, 36));

    const int margin = 150;
    const int left = result.pageRect.left() + margin;
    const int right = result.pageRect.right() - margin;
    const int lineStep = static_cast<int>(metrics.lineSpacing() * 1.35);
    // drawText() takes the baseline as y, so the ascent is added to keep the first line below the
    // margin.
    int y = result.pageRect.top() + margin + metrics.ascent();
    QString line;
    auto flush = [&]() {
        painter.drawText(left, y, line);
        y += lineStep;
        line.clear();
    };
    for (const QString& word : result.words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // An empty line is never flushed, so a word wider than the page gets a line of its own
        // without a blank one before it.
        if (!line.isEmpty() && left + metrics.horizontalAdvance(candidate) > right) {
            flush();
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty()) flush();
    // Painting has to end before the same pixels are edited through OpenCV.
    painter.end();

    // Camera softness and sensor noise.
    cv::Mat view(height, width, CV_8UC4, capture.bits(),
                 static_cast<size_t>(capture.bytesPerLine()));
    // view wraps the capture's memory without copying it, so the blur changes the image itself.
    // The zero size lets OpenCV derive the kernel from the sigma of 1.2.
    cv::GaussianBlur(view, view, cv::Size(0, 0), 1.2);
    // Signed 16-bit values hold negative noise and sums above 255 until the conversion back clamps
    // them.
    cv::Mat noise(height, width, CV_16SC4);
    cv::RNG rng(20261216);
    rng.fill(noise, cv::RNG::NORMAL, 0, 5);
    cv::Mat noisy;
    view.convertTo(noisy, CV_16SC4);
    noisy += noise;
    // Size and type already match, so OpenCV writes into the existing buffer, which is the
    // capture's, and allocates no new one.
    noisy.convertTo(view, CV_8UC4);  // saturating
    // Alpha stays opaque.
    for (int row = 0; row < height; ++row) {
        QRgb* pixels = reinterpret_cast<QRgb*>(capture.scanLine(row));
        // Format_RGB32 expects 0xFF in the top byte, which the noise may have changed.
        for (int x = 0; x < width; ++x) pixels[x] |= 0xFF000000u;
    }

    result.capture = capture;
    result.page = capture.copy(result.pageRect);
    return result;
}

QImage quarterCopy(const QImage& image) {
    return image.scaled(image.width() / 4, image.height() / 4, Qt::KeepAspectRatio,
                        Qt::FastTransformation);
}

TextScore scoreText(const QStringList& expected, const QString& recognised) {
    TextScore score;
    QStringList want;
    for (const QString& word : expected) {
        const QString n = normalise(word);
        if (!n.isEmpty()) want << n;
    }
    const QStringList got = normalisedWords(recognised);
    // Counting the words lets each recognised one match once: "the the" against a single "the"
    // matches 1 of 2, a recall of 0.5.
    QHash<QString, int> available;
    for (const QString& word : got) ++available[word];
    for (const QString& word : want) {
        auto it = available.find(word);
        if (it != available.end() && it.value() > 0) {
            --it.value();
            ++score.matched;
        }
    }
    score.expected = want.size();
    score.recall = want.isEmpty() ? 0.0 : static_cast<double>(score.matched) / want.size();
    const QString wantText = want.join(QLatin1Char(' '));
    const QString gotText = got.join(QLatin1Char(' '));
    // The rate can exceed 1 when the recognised text is much longer than the expected one; with
    // nothing expected, both ratios are 0.
    score.characterErrorRate =
        wantText.isEmpty() ? 0.0
                           : static_cast<double>(editDistance(wantText, gotText)) / wantText.size();
    return score;
}

}  // namespace tessmar::testing
