/*
 * Rewrites the shipped camera manifest line by line so that the document camera shows a chosen
 * scene or sequence, and installs the result as a file. The text is not parsed as YAML: cameras
 * and keys are recognised by their exact indentation and spelling, and unmatched lines are copied.
 * writeManifest reads the shipped file, hands its text to manifestText and takes an empty result
 * as failure, before it touches the target path.
 */
#include "demo_manifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace vellora::demo {
namespace {

// Compared with the whole line, so even a trailing space in the manifest would keep the camera
// from being found.
const char kDocumentName[] = "  - name: \"Vellora Demo Document Camera\"";
const char kDeviceStart[] = "  - name: ";

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string formatNumber(double value) {
    std::ostringstream out;
    // The stream's default format drops trailing zeros and keeps six significant digits: 15.0
    // becomes 15 and 0.5 stays 0.5.
    out << value;
    return out.str();
}

}  // namespace

std::string manifestText(const std::string& shipped, const std::string& demoDir,
                         const DocumentCamera& camera) {
    std::vector<std::string> lines;
    std::istringstream in(shipped);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    bool inDocument = false, sourceSet = false;
    std::ostringstream out;
    for (const std::string& line : lines) {
        // Each name line starts a new camera, so inDocument holds until the next one.
        if (startsWith(line, kDeviceStart)) inDocument = line == kDocumentName;
        // The key keeps its indentation and colon. Without a colon, npos + 1 wraps to 0 and the
        // key is empty, so the line is copied.
        const std::string key = line.substr(0, line.find(':') + 1);
        if (inDocument && key == "    source:") {
            if (camera.sequence.empty()) {
                out << "    source: \"" << camera.source << "\"\n";
            } else {
                out << "    sequence:\n";
                for (const SequenceStep& step : camera.sequence) {
                    out << "      - { image: \"" << step.image
                        << "\", seconds: " << formatNumber(step.seconds) << " }\n";
                }
                if (camera.loop) out << "    loop: true\n";
            }
            // The faults go out together with the replaced source line.
            if (!camera.faults.empty()) out << "    faults: " << camera.faults << "\n";
            sourceSet = true;
        } else if (inDocument && key == "    fps:" && camera.fps > 0) {
            // Replaces an existing line only; a manifest without an fps line for this camera does
            // not gain one.
            out << "    fps: " << formatNumber(camera.fps) << "\n";
        } else if (inDocument && key == "    framesPerImage:" && !camera.sequence.empty()) {
            continue;
        } else if (inDocument && key == "    framesPerImage:" && camera.framesPerImage > 0) {
            out << "    framesPerImage: " << camera.framesPerImage << "\n";
        } else if (key == "    source:") {
            // The other cameras' scenes, relative to the shipped manifest.
            const size_t quote = line.find('"');
            // The path runs to the end of the line and so still holds the closing quote, which is
            // why none is added below. With demoDir /d, "face/a.png" becomes "/d/face/a.png".
            const std::string path =
                quote == std::string::npos ? std::string() : line.substr(quote + 1);
            if (!path.empty() && path[0] != '/' && !demoDir.empty()) {
                out << "    source: \"" << demoDir << "/" << path << "\n";
            } else {
                out << line << "\n";
            }
        } else {
            out << line << "\n";
        }
    }
    return sourceSet ? out.str() : std::string();
}

bool writeManifest(const std::string& demoDir, const std::string& path,
                   const DocumentCamera& camera) {
    std::ifstream shippedFile(demoDir + "/manifest.yml", std::ios::binary);
    if (!shippedFile) return false;
    std::ostringstream shipped;
    shipped << shippedFile.rdbuf();
    const std::string text = manifestText(shipped.str(), demoDir, camera);
    if (text.empty()) return false;
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first makes a write error, such as a full disk, show in the stream state tested
        // next.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The inner block has closed the temporary file by now, so the rename publishes complete text.
    // It lies in the same folder as the target, because rename cannot cross file systems.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace vellora::demo
