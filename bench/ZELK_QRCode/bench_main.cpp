// Runs the ZELK_QRCode benchmarks, prints the library's time as a ratio to
// the direct zbar peer (medians of the repetitions), then the decode rates.
#include "decode_rate.h"
#include "ratio_reporter.h"

int main(int argc, char** argv) {
    vellora::bench::RatioReporter reporter;
    if (!vellora::bench::runBenchmarks(argc, argv, reporter, /*interleave=*/true)) return 1;
    reporter.printRatio("Decoding/ZELK_QRCode/3264x2448", "Decoding/cvtColor+zbar/3264x2448", 1.05);
    return zelk::qrcode::bench::compareDecodeRateWithZbarimg() ? 0 : 1;
}
