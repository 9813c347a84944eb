// Runs the book library's benchmarks and prints each one's time as a ratio
// to its peer measured in the same run (medians of the repetitions).
#include "ratio_reporter.h"

int main(int argc, char** argv) {
    vellora::bench::RatioReporter reporter;
    if (!vellora::bench::runBenchmarks(argc, argv, reporter, /*interleave=*/true)) return 1;
    reporter.printRatio("Corners/ZELK_GetBookCornerPoint/3264x2448",
                        "Corners/cvtColor+threshold+findContours/3264x2448");
    reporter.printRatio("Blur/boxGaussian_sigma65/page", "Blur/cv::GaussianBlur_sigma65/page",
                        0.25);
    reporter.printRatio("Page/ZELK_OptimizeBook_colour/page", "Page/remap+resize/page");
    reporter.printRatio("Page/ZELK_OptimizeBook_blackwhite/page", "Page/remap+resize/page");
    return 0;
}
