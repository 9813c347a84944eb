// The demo cameras' manifest as the tests and measuring programs use it: the
// shipped text with the document camera showing a scene of their choice,
// optionally at another rate or with faults, and every scene path absolute
// so that the manifest can be written anywhere.
#pragma once

#include <string>
#include <vector>

namespace vellora::demo {

// One step of a sequence camera: an image and how long it is shown.
struct SequenceStep {
    std::string image;  // absolute, or relative to the written manifest
    double seconds = 0;
};

struct DocumentCamera {
    std::string source;  // scene file or folder (absolute path)
    // Instead of source: the scenes shown in turn (the shipped
    // framesPerImage line is left out, a sequence times its own steps).
    std::vector<SequenceStep> sequence;
    bool loop = false;       // the sequence starts again after its last step
    double fps = 0;          // samples per second; 0: as shipped
    int framesPerImage = 0;  // 0: as shipped
    std::string faults;      // YAML flow map such as "{ removed: 1 }"; empty: none
};

// The shipped manifest text (of the folder demoDir) changed as asked; empty
// when the text has no document camera to change. With an empty demoDir the
// other cameras' scene paths stay relative, for a manifest written beside the
// shipped one.
std::string manifestText(const std::string& shipped, const std::string& demoDir,
                         const DocumentCamera& camera);

// Reads <demoDir>/manifest.yml and writes the changed text to `path` in one
// step (a temporary file renamed over it), so that a camera library reading
// the file meanwhile sees the old or the new manifest, never half of one.
bool writeManifest(const std::string& demoDir, const std::string& path,
                   const DocumentCamera& camera);

}  // namespace vellora::demo
