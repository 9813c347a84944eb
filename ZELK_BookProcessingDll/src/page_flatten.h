// Page flattening: straightening of the curved top and bottom edges, the
// black-and-white flat-field rendering and finger removal at the outer edge.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace zelk::book {

// Top-edge profile of the page mask: per column the first row set to 255, 0
// for a column without a set pixel.
std::vector<int> topProfile(const cv::Mat& mask);

// In-place 20-wide moving mean (indexes i - 10 .. i + 9 clamped, integer
// division) plus 1; later windows see the entries already replaced.
void smoothProfile(std::vector<int>& profile);

// Remaps the page so that the smoothed top edge of its largest paper blob
// moves to row 0 while the middle row stays; an empty mask stretches nothing.
cv::Mat flattenTop(const cv::Mat& page, int threshold);

// Evenly lit black-and-white rendering: grey divided by its sigma-65
// three-box blur, blue raised by 10.5.
cv::Mat flatField(const cv::Mat& bgr);

// The whole flattening of one page in B, G, R: both edges, trim, fingers,
// optional black-and-white, final resize to trunc(0.71 x rows) columns.
cv::Mat optimizePage(const cv::Mat& bgr, int threshold, bool blackWhite, bool leftPage);

}  // namespace zelk::book
