// A capture of a printed page as the document camera delivers it, drawn
// with known text, and the scoring of recognised text against that text.
// The caller needs a QGuiApplication (fonts).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tessmar::testing {

struct TestPage {
    QImage capture;     // 3264 x 2448, the page on a dark desk
    QRect pageRect;     // where the page lies in the capture
    QImage page;        // the cut page (the original handed over)
    QStringList words;  // the words printed, in reading order
    int xHeight = 0;    // of the printed text, in capture pixels
};

// A deterministic page of about 150 English words in DejaVu Serif with an
// x-height of about 27 pixels, slightly blurred and noisy like a camera frame.
// `text` replaces the printed words (single spaces between words);
// `xHeight` sets another text size (pixels of the capture).
TestPage renderTestPage(const QString& text = QString(), int xHeight = 27);

// The reduced copy the main program writes: a quarter of width and height
// (integer division), fast transformation.
QImage quarterCopy(const QImage& image);

struct TextScore {
    int expected = 0;
    int matched = 0;  // expected words found (each recognised word used once)
    double recall = 0;
    double characterErrorRate = 0;  // edit distance / length of the expected text
};

// Words compared in lower case with punctuation removed.
TextScore scoreText(const QStringList& expected, const QString& recognised);

}  // namespace tessmar::testing
