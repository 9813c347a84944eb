// Running the document tools and reading what they print.
#include "document_tools.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace vellora::testing {

// Runs command line tools through the shell and turns their printed text into values tests can
// compare. The PDF and zip readers quote the path, call runCommand and pick the captured output
// apart line by line, so they depend on the tools' text layout. The PDF readers return an empty
// list on a nonzero exit code, while the zip readers use whatever was printed. An exit code of -1
// means the pipe did not open or the shell did not exit normally.
CommandResult runCommand(const std::string& command) {
    CommandResult result;
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string shellQuote(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, an
        // escaped quote added and the string reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::vector<PdfPage> pdfPages(const std::string& pdf) {
    // "Page    2 size: 841.68 x 595.44 pts (A4)" for every page of -f 1 -l <big>.
    const CommandResult r = runCommand("pdfinfo -f 1 -l 100000 " + shellQuote(pdf));
    std::vector<PdfPage> pages;
    if (r.exitCode != 0) return pages;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        // The space after "Page" rules out the "Pages:" total, and " size: " rules out other
        // per-page lines such as the rotation.
        if (line.rfind("Page ", 0) != 0 || line.find(" size: ") == std::string::npos) continue;
        PdfPage page;
        const std::string rest = line.substr(line.find(" size: ") + 7);
        std::istringstream fields(rest);
        std::string x;
        std::string pts;
        fields >> page.width >> x >> page.height >> pts;
        const size_t open = rest.find('(');
        const size_t close = rest.find(')');
        if (open != std::string::npos && close != std::string::npos) {
            page.paper = rest.substr(open + 1, close - open - 1);
        }
        pages.push_back(page);
    }
    return pages;
}

std::vector<PdfImage> pdfImages(const std::string& pdf) {
    const CommandResult r = runCommand("pdfimages -list " + shellQuote(pdf));
    std::vector<PdfImage> images;
    if (r.exitCode != 0) return images;
    std::istringstream lines(r.output);
    std::string line;
    std::getline(lines, line);  // header
    std::getline(lines, line);  // rule
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        PdfImage image;
        int number = 0;
        // The reads follow the column order, and number is read only to get past its column. A
        // line that breaks off or does not fit is dropped whole.
        if (fields >> image.page >> number >> image.type >> image.width >> image.height >>
            image.color >> image.components >> image.bitsPerComponent >> image.encoding) {
            images.push_back(image);
        }
    }
    return images;
}

std::vector<std::string> zipEntries(const std::string& zip) {
    const CommandResult r = runCommand("unzip -Z1 " + shellQuote(zip));
    std::vector<std::string> names;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) names.push_back(line);
    return names;
}

std::string zipEntry(const std::string& zip, const std::string& entry) {
    // unzip reads its member arguments as wildcards: escape '['.
    std::string pattern;
    for (char c : entry) {
        // For example, [Content_Types].xml becomes \[Content_Types\].xml. shellQuote then carries
        // the backslashes through the shell unchanged.
        if (c == '[' || c == ']' || c == '*' || c == '?') pattern += '\\';
        pattern += c;
    }
    return runCommand("unzip -p " + shellQuote(zip) + " " + shellQuote(pattern)).output;
}

size_t countOf(const std::string& text, const std::string& needle) {
    size_t count = 0;
    // The search resumes after the whole match, so "aa" is found twice in "aaaa". needle must not
    // be empty, since its length is the step forward.
    for (size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

}  // namespace vellora::testing
