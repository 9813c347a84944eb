// Legacy book functions: skin-masked page outline (minimum-error level blended
// with a histogram valley, diagonal corner sweeps, column-wise edge traces),
// page split with hand removal and extent trimming, top-edge flattening by
// vertical remapping, flat-field or contrast enhancement.
#include "legacy_book.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "color_optimization.h"
#include "frame.h"
#include "recursive_gaussian.h"

namespace vellora::imgproc {

namespace {

using Contours = std::vector<std::vector<cv::Point>>;

// Index of the first contour with the largest absolute area, or -1 when
// there is none. With truncate, areas are compared as truncated integers.
int largestContour(const Contours& contours, bool truncate, double* area = nullptr) {
    int best = -1;
    double bestArea = -1.0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        double a = std::fabs(cv::contourArea(contours[i]));
        if (truncate) a = std::trunc(a);
        if (a > bestArea) {
            bestArea = a;
            best = static_cast<int>(i);
        }
    }
    if (area != nullptr) *area = bestArea;
    return best;
}

// 255 where Cr and Cb of the YCrCb image lie within the given ranges
// (inclusive), eroded once with the default 3 x 3 element.
cv::Mat skinMask(const cv::Mat& bgr, int crLow, int crHigh, int cbLow, int cbHigh) {
    cv::Mat ycrcb;
    cv::cvtColor(bgr, ycrcb, cv::COLOR_BGR2YCrCb);
    cv::Mat mask;
    cv::inRange(ycrcb, cv::Scalar(0, crLow, cbLow), cv::Scalar(255, crHigh, cbHigh), mask);
    cv::erode(mask, mask, cv::Mat());
    return mask;
}

// All-255 mask with every skin region for which `isHand` holds filled with 0.
template <typename IsHand>
cv::Mat keepMaskWithoutHands(const cv::Mat& skin, IsHand isHand) {
    Contours contours;
    cv::findContours(skin.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat keep(skin.size(), CV_8UC1, cv::Scalar(255));
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (isHand(contours[i])) {
            cv::drawContours(keep, contours, static_cast<int>(i), cv::Scalar(0), cv::FILLED,
                             cv::LINE_8);
        }
    }
    return keep;
}

template <typename Test>
bool anyPoint(const std::vector<cv::Point>& contour, Test test) {
    return std::any_of(contour.begin(), contour.end(), test);
}

// ---- Outline search of the legacy corner function ----
//
// The page mask is box-blurred, so its inside is 255, a 3-pixel ramp runs
// along its outline and the outside is 0. Corners are swept along diagonals
// like the newer outline detection; the edges are traced column by column,
// each column searched vertically in steps of kTraceStep rows and then
// refined to the exact row within the last step. Constants:
//  - kTraceStep 3: the blurred edge ramp is about 7 rows wide, so a step of 3
//    rows cannot jump over it;
//  - kMinTracePoints 400: one point per column; a spread narrower than 400
//    columns at the full camera resolution this function works at is not a
//    book, and every corner window below needs 316 points;
//  - corner refinement as in the newer detection (16 points apart, 6 rows,
//    within the first and last 300 points), the scale being the same (one
//    trace point per column);
//  - the gutter is the lowest point of the top edge and the highest point of
//    the bottom edge within the middle third of each trace, ties resolved
//    towards the trace's centre (the fold dips the page edges towards it);
//  - kMinSide 150: the shortest accepted page side, as in the newer one.
constexpr int kTraceStep = 3;
constexpr std::size_t kMinTracePoints = 400;
constexpr int kCornerWindow = 300;
constexpr int kCornerSpan = 16;
constexpr int kCornerRise = 6;
constexpr float kMinSide = 150.0f;

inline bool maskSet(const cv::Mat& mask, int x, int y) {
    return mask.at<std::uint8_t>(y, x) != 0;
}

// First pixel equal to 255 along successive diagonals k = 0, 1, ... while
// k < cols * 0.5; `point(k, i)` gives the i-th pixel (0..k) of diagonal k.
template <typename Point>
cv::Point sweep(const cv::Mat& mask, Point point) {
    for (int k = 0; k < mask.cols * 0.5; ++k) {
        for (int i = 0; i <= k; ++i) {
            const cv::Point p = point(k, i);
            if (p.x < 0 || p.y < 0 || p.x >= mask.cols || p.y >= mask.rows) continue;
            if (mask.at<std::uint8_t>(p) == 255) return p;
        }
    }
    return cv::Point(0, 0);
}

// First row r in from, from +- step, ... (direction dir, stopping before
// `end`) where maskSet(x, r) == wanted, refined to the first such row after
// the previous coarse sample. -1 when there is none.
int searchColumn(const cv::Mat& mask, int x, int from, int end, int dir, bool wanted) {
    int previous = from - dir;
    for (int r = from; dir > 0 ? r < end : r >= end; r += dir * kTraceStep) {
        if (maskSet(mask, x, r) == wanted) {
            for (int s = previous + dir; s != r; s += dir) {
                if (maskSet(mask, x, s) == wanted) return s;
            }
            return r;
        }
        previous = r;
    }
    return -1;
}

// Edge trace from `start` to column `endX`. top: the page lies below the
// edge; otherwise above it.
std::vector<cv::Point> traceEdge(const cv::Mat& mask, cv::Point start, int endX, bool top) {
    std::vector<cv::Point> trace{start};
    int y = start.y;
    const int down = 1, up = -1;
    for (int x = start.x + 1; x <= endX && x < mask.cols; ++x) {
        const bool inside = maskSet(mask, x, y);
        if (top) {
            if (!inside) {
                const int found = searchColumn(mask, x, y + 1, mask.rows, down, true);
                if (found >= 0) trace.emplace_back(x, y = found);
            } else {
                const int found = searchColumn(mask, x, y - 1, 1, up, false);
                if (found >= 0) trace.emplace_back(x, y = found + 1);
            }
        } else {
            if (!inside) {
                const int found = searchColumn(mask, x, y - 1, 1, up, true);
                if (found >= 0) trace.emplace_back(x, y = found);
            } else {
                const int found = searchColumn(mask, x, y + 1, mask.rows, down, false);
                if (found >= 0) trace.emplace_back(x, y = found - 1);
            }
        }
    }
    return trace;
}

// Index of the extreme y within the middle third of a trace (largest y when
// lowest, else smallest), ties resolved towards the trace's centre.
std::size_t gutterIndex(const std::vector<cv::Point>& trace, bool lowest) {
    const std::size_t n = trace.size();
    const std::size_t centre = n / 2;
    std::size_t best = centre;
    for (std::size_t i = n / 3; i < 2 * n / 3; ++i) {
        const int y = trace[i].y;
        const int bestY = trace[best].y;
        const bool better = lowest ? y > bestY : y < bestY;
        const auto offset = [centre](std::size_t k) {
            return k > centre ? k - centre : centre - k;
        };
        if (better || (y == bestY && offset(i) < offset(best))) best = i;
    }
    return best;
}

// Outer corner refinement: the point kCornerSpan after the last i in the
// first window (or before the first j in the last window) where the edge
// turns by more than kCornerRise rows over kCornerSpan points. sign +1 for
// the top edge (rising towards the corner), -1 for the bottom edge.
cv::Point outerCorner(const std::vector<cv::Point>& t, bool start, int sign) {
    const int n = static_cast<int>(t.size());
    if (start) {
        int found = 0;
        for (int i = 0; i < kCornerWindow; ++i) {
            if (sign * (t[i].y - t[i + kCornerSpan].y) > kCornerRise) found = i;
        }
        return t[found + kCornerSpan];
    }
    for (int j = n - kCornerWindow; j < n; ++j) {
        if (sign * (t[j].y - t[j - kCornerSpan].y) > kCornerRise) return t[j - kCornerSpan];
    }
    return t[n - 1 - kCornerSpan];
}

float distance(cv::Point a, cv::Point b) {
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

void setQuad(CornerQuad& quad, cv::Point s0, cv::Point s1, cv::Point s2, cv::Point s3) {
    const cv::Point slots[4] = {s0, s1, s2, s3};
    for (int i = 0; i < 4; ++i) {
        quad.q[2 * i] = slots[i].x;
        quad.q[2 * i + 1] = slots[i].y;
    }
}

}  // namespace

int histogramValley(const Histogram& histogram) {
    std::array<double, 256> h{};
    for (int i = 0; i < 256; ++i) h[i] = histogram[i];
    const auto isMaximum = [&h](int i) { return h[i] > h[i - 1] && h[i] > h[i + 1]; };

    bool twoMaxima = false;
    for (int round = 0; round <= 1000; ++round) {
        int maxima = 0;
        for (int i = 1; i < 255; ++i) maxima += isMaximum(i) ? 1 : 0;
        if (maxima == 2) {
            twoMaxima = true;
            break;
        }
        if (round == 1000) break;
        std::array<double, 256> smooth{};
        smooth[0] = (2 * h[0] + h[1]) / 3;
        smooth[255] = (2 * h[255] + h[254]) / 3;
        for (int i = 1; i < 255; ++i) smooth[i] = (h[i - 1] + h[i] + h[i + 1]) / 3;
        h = smooth;
    }
    if (!twoMaxima) return -1;

    bool passedMaximum = false;
    for (int i = 1; i < 255; ++i) {
        if (!passedMaximum) {
            passedMaximum = isMaximum(i);
        } else if (h[i - 1] >= h[i] && h[i] <= h[i + 1]) {
            return i - 1;
        }
    }
    return -1;
}

cv::Mat flattenTopEdge(const cv::Mat& bgr, int level) {
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, grey, level, 255, cv::THRESH_BINARY);
    Contours contours;
    cv::findContours(grey, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    cv::Mat page = cv::Mat::zeros(bgr.size(), CV_8UC1);
    const int largest = largestContour(contours, false);
    if (largest >= 0) {
        cv::drawContours(page, contours, largest, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    }

    // top(x): the first page row of column x; 0 (no stretch) for a column
    // without page pixels.
    std::vector<float> top(bgr.cols, 0.0f);
    for (int x = 0; x < bgr.cols; ++x) {
        for (int y = 0; y < bgr.rows; ++y) {
            if (page.at<std::uint8_t>(y, x) == 255) {
                top[x] = static_cast<float>(y);
                break;
            }
        }
    }

    const float middle = static_cast<float>(bgr.rows) * 0.5f;
    cv::Mat mapX(bgr.size(), CV_32FC1);
    cv::Mat mapY(bgr.size(), CV_32FC1);
    for (int y = 0; y < bgr.rows; ++y) {
        float* mx = mapX.ptr<float>(y);
        float* my = mapY.ptr<float>(y);
        const float fy = static_cast<float>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            mx[x] = static_cast<float>(x);
            my[x] = fy >= middle ? fy : top[x] + fy - top[x] * fy / middle;
        }
    }
    cv::Mat flat;
    cv::remap(bgr, flat, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return flat;
}

cv::Mat optimizeBookPage(const cv::Mat& bgr, int flatten, int enhance, int level) {
    cv::Mat page = bgr;
    if (flatten == 1) {
        page = flattenTopEdge(page, level);
        page = rotateImage(page, 180);
        page = flattenTopEdge(page, level);
        page = rotateImage(page, 180);
        if (page.rows > 1000 && page.cols > 1000) {
            const cv::Mat inner = page(cv::Rect(2, 2, page.cols - 4, page.rows - 4));
            const int width = static_cast<int>(0.71 * inner.rows);
            cv::Mat resized;
            cv::resize(inner, resized, cv::Size(width, inner.rows), 0, 0, cv::INTER_LINEAR);
            page = resized;
        }
    }

    if (enhance == 1) {
        // The book enhancement rounds its quotients to the nearest integer
        // after adding 0.5; the colour optimisation truncates instead.
        cv::Mat result = divideByBackground(page, youngVanVlietBlur(page, kBackgroundSigma),
                                            QuotientRounding::kAddHalfRoundNearest);
        fillDarkBorderBlobs(page, result, 75, cv::Scalar(255, 254, 255));
        return result;
    }
    if (enhance == 2) {
        const int cols = page.cols, rows = page.rows;
        const cv::Mat keep =
            keepMaskWithoutHands(skinMask(page, 134, 174, 78, 126), [&](const auto& c) {
                return anyPoint(c, [&](cv::Point p) {
                    return p.x < 5 || p.y < 5 || p.x > cols - 5 || p.y > rows - 5;
                });
            });
        cv::Mat result = cv::Mat::zeros(page.size(), CV_8UC3);
        page.copyTo(result, keep);
        fillDarkBorderBlobs(result, result, 75, cv::Scalar::all(246));

        // Contrast around each channel's mean: t + mean * 1.3 with
        // t = (value - mean) * 1.5, both truncated toward zero, limited to 0..255.
        const cv::Scalar sums = cv::sum(result);
        const double pixels = static_cast<double>(result.total());
        std::array<std::array<std::uint8_t, 256>, 3> table{};
        for (int c = 0; c < 3; ++c) {
            const auto mean =
                static_cast<std::int64_t>(sums[c]) / static_cast<std::int64_t>(pixels);
            for (int v = 0; v < 256; ++v) {
                const auto t = static_cast<std::int64_t>(static_cast<double>(v - mean) * 1.5);
                const auto value = static_cast<std::int64_t>(static_cast<double>(t) +
                                                             static_cast<double>(mean) * 1.3);
                table[c][v] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
            }
        }
        for (int y = 0; y < rows; ++y) {
            std::uint8_t* p = result.ptr<std::uint8_t>(y);
            for (int x = 0; x < cols; ++x, p += 3) {
                p[0] = table[0][p[0]];
                p[1] = table[1][p[1]];
                p[2] = table[2][p[2]];
            }
        }
        return result;
    }
    return page.data == bgr.data ? page.clone() : page;
}

std::int16_t legacyBookCorners(const cv::Mat& bgr, CornerQuad& first, CornerQuad& second) {
    first = CornerQuad{};
    second = CornerQuad{};
    const int cols = bgr.cols, rows = bgr.rows;

    // Hands entering from the border become black.
    const cv::Mat keep =
        keepMaskWithoutHands(skinMask(bgr, 135, 174, 106, 128), [&](const auto& c) {
            return anyPoint(c, [&](cv::Point p) {
                return p.x <= 4 || p.y <= 4 || p.x > cols - 5 || p.y > rows - 5;
            });
        });
    cv::Mat pages = cv::Mat::zeros(bgr.size(), CV_8UC3);
    bgr.copyTo(pages, keep);

    cv::Mat grey;
    Histogram histogram{};
    luminanceHistogram(pages, grey, histogram);
    const int k = minimumErrorThreshold(histogram);
    const int m = histogramValley(histogram);
    const int level = m < 0 ? k + 2 : m / 3 + (k / 3) * 2;
    cv::threshold(grey, grey, level, 255, cv::THRESH_BINARY);
    cv::dilate(grey, grey, cv::Mat(), cv::Point(-1, -1), 2);
    cv::erode(grey, grey, cv::Mat(), cv::Point(-1, -1), 2);

    Contours contours;
    cv::findContours(grey, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    double mainArea = 0;
    const int mainBlob = largestContour(contours, true, &mainArea);
    if (mainBlob < 0) return kNothingDetected;
    const auto mainValue = static_cast<std::int64_t>(mainArea);
    int secondBlob = -1;
    std::int64_t secondValue = 0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const auto a = static_cast<std::int64_t>(std::fabs(cv::contourArea(contours[i])));
        if (a < mainValue && a > mainValue / 3 && a > secondValue) {
            secondValue = a;
            secondBlob = static_cast<int>(i);
        }
    }
    cv::Mat mask = cv::Mat::zeros(bgr.size(), CV_8UC1);
    cv::drawContours(mask, contours, mainBlob, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    if (secondBlob >= 0) {
        cv::drawContours(mask, contours, secondBlob, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    }
    cv::blur(mask, mask, cv::Size(7, 7));

    // Diagonal corner sweeps.
    const cv::Point tl = sweep(mask, [](int d, int i) { return cv::Point(d - i, i); });
    const int xTR = sweep(mask, [&](int d, int i) { return cv::Point(cols - 1 - i, d - i); }).x;
    const cv::Point bl = sweep(mask, [&](int d, int i) { return cv::Point(d - i, rows - 1 - i); });
    const int xBR =
        sweep(mask, [&](int d, int i) { return cv::Point(cols - 1 - i, rows - 1 - d + i); }).x;

    const std::vector<cv::Point> topTrace = traceEdge(mask, tl, xTR, true);
    const std::vector<cv::Point> bottomTrace = traceEdge(mask, bl, xBR, false);
    if (topTrace.size() < kMinTracePoints || bottomTrace.size() < kMinTracePoints) return -9;

    const cv::Point gt = topTrace[gutterIndex(topTrace, true)];
    const cv::Point gb = bottomTrace[gutterIndex(bottomTrace, false)];
    const cv::Point ctl = outerCorner(topTrace, true, 1);
    const cv::Point ctr = outerCorner(topTrace, false, 1);
    const cv::Point cbl = outerCorner(bottomTrace, true, -1);
    const cv::Point cbr = outerCorner(bottomTrace, false, -1);

    for (float side : {distance(ctl, cbl), distance(ctl, gt), distance(ctr, gt), distance(gb, cbl),
                       distance(gb, cbr), distance(ctr, cbr)}) {
        if (side < kMinSide) return -9;
    }
    setQuad(first, cbl, gt, ctl, gb);
    setQuad(second, gb, ctr, gt, cbr);
    return kSuccess;
}

bool LegacyPageSplit::prepare(const cv::Mat& bgr, const CornerQuad& leftQuad,
                              const CornerQuad& rightQuad) {
    const auto xSum = [](const CornerQuad& q) {
        return std::int64_t{q.q[0]} + q.q[2] + q.q[4] + q.q[6];
    };
    if (xSum(leftQuad) == 0 || xSum(rightQuad) == 0) return false;
    if (leftQuad.q[3] == leftQuad.q[7]) return false;
    left_ = leftQuad;
    right_ = rightQuad;

    // Hands reaching in from the left or right border become dark grey.
    const int cols = bgr.cols;
    const cv::Mat keep = keepMaskWithoutHands(skinMask(bgr, 134, 174, 78, 126), [&](const auto& c) {
        return anyPoint(c, [&](cv::Point p) { return p.x <= 4 || p.x > cols - 5; });
    });
    work_.create(bgr.size(), CV_8UC3);
    work_.setTo(cv::Scalar(32, 34, 42));
    bgr.copyTo(work_, keep);
    return true;
}

cv::Mat LegacyPageSplit::cutPage(bool leftPage) const {
    const auto trunc = [](float v) { return truncateToInt32(v); };
    const int R = work_.rows - 1;
    // Products in double (exact for any frame coordinates, no overflow for
    // any int32 input), each result rounded to single precision.
    const double x1 = left_.q[2], y1 = left_.q[3], x3 = left_.q[6], y3 = left_.q[7];

    // Gutter line through slots 1 and 3 of the left quad.
    const float dy = static_cast<float>(y3 - y1);
    const int xTop = trunc(static_cast<float>(x1 * y3 - y1 * x3) / dy);
    const int xBot = trunc(static_cast<float>((x3 - x1) * R + x1 * y3 - y1 * x3) / dy);
    const double x1s = x3 == x1 ? x1 + 1 : x1;
    const float K = dy / static_cast<float>(x3 - x1s);
    const float invK = 1.0f / K;
    const float S = K + invK;
    const auto gutterDistance = [&](double cx, double cy) {
        const float num =
            std::fabs(static_cast<float>(cy * (x1 - x3) + cx * (y3 - y1) + (y1 * x3 - x1 * y3)));
        const float dx = static_cast<float>(x1 - x3);
        return num / std::sqrt(dx * dx + dy * dy);
    };

    // The outer corner nearer to the gutter (ties: slot 2 left, slot 1 right).
    const CornerQuad& q = leftPage ? left_ : right_;
    const int preferred = leftPage ? 2 : 1;
    const int other = leftPage ? 0 : 3;
    const float dPreferred = gutterDistance(q.q[2 * preferred], q.q[2 * preferred + 1]);
    const float dOther = gutterDistance(q.q[2 * other], q.q[2 * other + 1]);
    const int slot = dOther < dPreferred ? other : preferred;
    const float cx = static_cast<float>(q.q[2 * slot]);
    const float cy = static_cast<float>(q.q[2 * slot + 1]);
    const int W = trunc(std::min(dPreferred, dOther));

    const int oTop = trunc((K * cx - cy) / K);
    const int oBot = trunc((K * cx + static_cast<float>(R) - cy) / K);
    const int leftTop = leftPage ? oTop : xTop, leftBot = leftPage ? oBot : xBot;
    const int rightTop = leftPage ? xTop : oTop, rightBot = leftPage ? xBot : oBot;

    const float fR = static_cast<float>(R);
    const auto foot = [&](float kq, int a, bool bottomRow) {
        const int x = trunc((kq + static_cast<float>(a) * invK) / S);
        const float base = bottomRow ? fR : 0.0f;
        const int y = trunc(base - static_cast<float>(std::int64_t{x} - a) * invK);
        return cv::Point2f(static_cast<float>(x), static_cast<float>(y));
    };
    std::array<cv::Point2f, 4> source;
    float height = 0;
    if (K > 0) {
        const cv::Point2f a1(static_cast<float>(leftTop), 0.0f);
        const cv::Point2f a2(static_cast<float>(rightBot), fR);
        const cv::Point2f f1 = foot(K * static_cast<float>(rightTop), leftTop, false);
        const float kq =
            leftPage ? K * static_cast<float>(oTop) + fR : K * static_cast<float>(leftBot);
        const cv::Point2f f2 = foot(kq, rightBot, true);
        source = {a1, f1, a2, f2};
        height = std::sqrt((f2.x - a1.x) * (f2.x - a1.x) + (f2.y - a1.y) * (f2.y - a1.y));
    } else {
        const cv::Point2f a1(static_cast<float>(rightTop), 0.0f);
        const cv::Point2f a2(static_cast<float>(leftBot), fR);
        const cv::Point2f f1 = foot(K * static_cast<float>(leftTop), rightTop, false);
        const cv::Point2f f2 = foot(K * static_cast<float>(rightBot), leftBot, true);
        source = {f1, a1, f2, a2};
        height = std::sqrt((a2.x - f1.x) * (a2.x - f1.x) + (a2.y - f1.y) * (a2.y - f1.y));
    }
    const int H = trunc(height);

    // The caller sizes its buffers for pages up to the frame's diagonal.
    const double diagonal = std::hypot(work_.cols, work_.rows);
    if (W <= 0 || H <= 0 || W > diagonal || H > diagonal) return cv::Mat();

    const float w = static_cast<float>(W), h = static_cast<float>(H);
    const cv::Point2f target[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    cv::Mat page;
    cv::warpPerspective(work_, page, cv::getPerspectiveTransform(source.data(), target),
                        cv::Size(W, H), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));

    // Trim to the paper's extent: the largest bright region's first row in the
    // upper half and last row in the lower half.
    cv::Mat paper;
    cv::cvtColor(page, paper, cv::COLOR_BGR2GRAY);
    cv::threshold(paper, paper, leftPage ? 37 : 32, 255, cv::THRESH_BINARY);
    cv::medianBlur(paper, paper, 5);
    Contours contours;
    cv::findContours(paper, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    const int largest = largestContour(contours, false);
    if (largest < 0) return cv::Mat();
    cv::Mat region = cv::Mat::zeros(page.size(), CV_8UC1);
    cv::drawContours(region, contours, largest, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    int top = 0, bottom = 0;
    for (int y = 0; y < H / 2; ++y) {
        if (cv::countNonZero(region.row(y)) > 0) {
            top = y;
            break;
        }
    }
    for (int y = H - 1; y > H / 2; --y) {
        if (cv::countNonZero(region.row(y)) > 0) {
            bottom = y;
            break;
        }
    }
    if (bottom - top <= 0) return cv::Mat();
    return page.rowRange(top, bottom).clone();
}

}  // namespace vellora::imgproc
