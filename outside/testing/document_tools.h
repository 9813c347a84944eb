// The tools a user's system reads documents with, run on the converters'
// output: poppler's pdfinfo, pdfimages and pdftoppm, unzip and xmllint.
#pragma once

#include <string>
#include <vector>

namespace vellora::testing {

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output, bytes as they came
};

// Runs a shell command; standard error is discarded unless redirected in it.
CommandResult runCommand(const std::string& command);
// The path in single quotes for the shell.
std::string shellQuote(const std::string& path);

struct PdfPage {
    double width = 0;  // points
    double height = 0;
    std::string paper;  // "A4", ... as pdfinfo names it, or ""
};
// The pages of a PDF as pdfinfo reports them; empty when pdfinfo fails.
std::vector<PdfPage> pdfPages(const std::string& pdf);

struct PdfImage {
    int page = 0;
    std::string type;  // "image", "smask", ...
    int width = 0;
    int height = 0;
    std::string color;  // "rgb", "gray", "cmyk"
    int components = 0;
    int bitsPerComponent = 0;
    std::string encoding;  // "jpeg", "image", ...
};
// The images of a PDF as `pdfimages -list` reports them.
std::vector<PdfImage> pdfImages(const std::string& pdf);

// Names of the entries of a zip file, in archive order.
std::vector<std::string> zipEntries(const std::string& zip);
// The bytes of one entry.
std::string zipEntry(const std::string& zip, const std::string& entry);

// Counts the non-overlapping occurrences of needle.
size_t countOf(const std::string& text, const std::string& needle);

}  // namespace vellora::testing
