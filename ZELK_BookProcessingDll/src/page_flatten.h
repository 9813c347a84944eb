// Page flattening: straightening of the curved top and bottom edges, the
// black-and-white flat-field rendering and finger removal at the outer edge.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "workspace.h"

namespace zelk::book {

// Top-edge profile of the page mask: per column the first row set to 255, 0
// for a column without a set pixel.
std::vector<int> topProfile(const cv::Mat& mask);

// In-place 20-wide moving mean (indexes i - 10 .. i + 9 clamped, integer
// division) plus 1; later windows see the entries already replaced.
void smoothProfile(std::vector<int>& profile);

// Remaps the page into out (a B, G, R image of the page's size, not the
// page's own buffer; it also holds a smoothing pass on the way) so that the
// smoothed top edge of its largest paper blob moves to row 0 while the middle
// row stays; an empty mask stretches nothing.
void flattenTop(const cv::Mat& page, int threshold, cv::Mat& out, Workspace& ws);

// Evenly lit black-and-white rendering into out (B, G, R, the image's size):
// grey divided by its sigma-65 three-box blur, blue raised by 10.5. grey,
// blurred and tmp are 8-bit buffers of the image's size.
void flatField(const cv::Mat& bgr, cv::Mat& out, cv::Mat& grey, cv::Mat& blurred, cv::Mat& tmp);

// Fingers: skin regions of the page (dilated three times, into skin) whose
// contour touches its outer edge (x < 2 on a left page, x > cols - 3 on a
// right page), filled with 255 into hands. Returns whether there is one.
bool handMask(const cv::Mat& page, bool leftPage, cv::Mat& skin, cv::Mat& hands);

// For each column from the outer edge toward the middle, the hand's vertical
// extent in that column painted over: white from 80 rows above to 80 rows
// below it (black-and-white pages), or from 50 above to 50 below with light
// grey near the top and bottom edges and otherwise with the darker of the page
// pixels 65 rows above and below (the one below on equal grey; grey is a
// buffer of the page's size).
void paintHandsWhite(cv::Mat& page, const cv::Mat& hands, bool leftPage);
void paintHandsFromPage(cv::Mat& page, const cv::Mat& hands, bool leftPage, cv::Mat& grey);

// The flattening of one page in B, G, R up to its final resize: both edges,
// trim, fingers, optional black-and-white. The result is a view into ws.
cv::Mat optimizePage(const cv::Mat& bgr, int threshold, bool blackWhite, bool leftPage,
                     Workspace& ws);

// The final page: trunc(0.71 x rows) columns by rows, bilinear. out may be an
// image of that size over memory of the caller's.
cv::Size finalPageSize(const cv::Mat& page);
void resizeToPage(const cv::Mat& page, cv::Mat& out);

// The same steps with buffers of their own, for callers outside a call of
// the library; the results are images of their own (optimizePage's resized).
cv::Mat flattenTop(const cv::Mat& page, int threshold);
cv::Mat flatField(const cv::Mat& bgr);
cv::Mat handMask(const cv::Mat& page, bool leftPage, bool& any);
void paintHandsFromPage(cv::Mat& page, const cv::Mat& hands, bool leftPage);
cv::Mat optimizePage(const cv::Mat& bgr, int threshold, bool blackWhite, bool leftPage);

}  // namespace zelk::book
