// Decode rate of ZELK_QRCode against the zbarimg tool on one set of
// generated frames of graded difficulty.
#pragma once

namespace zelk::qrcode::bench {

// Prints both rates, their ratio and every frame on which they disagree.
// Returns false when zbarimg cannot be run.
bool compareDecodeRateWithZbarimg();

}  // namespace zelk::qrcode::bench
