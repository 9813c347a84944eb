// Manifest reading with yaml-cpp (JSON manifests are YAML too) and the schema
// check: every key known, every value of its type and range, or an error that
// names the line, the column and the field at fault.
#include "virtual_manifest.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include "../property_ids.h"

namespace zelk::camctl {
namespace {

// Larger files are not manifests; reading them whole would only cost memory.
constexpr off_t kMaxManifestBytes = 1 << 20;

// Carries a message that is already complete, position included where there is one.
// readVirtualManifest catches it as a std::exception and passes the text on unchanged.
class SchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string position(const YAML::Mark& mark) {
    if (mark.is_null()) return "";
    return "line " + std::to_string(mark.line + 1) + ", column " + std::to_string(mark.column + 1) +
           ": ";
}

// Being noreturn, it lets value readers such as flagOf and subtypeOf end in a call to it without a
// return statement.
[[noreturn]] void reject(const YAML::Node& node, const std::string& field,
                         const std::string& what) {
    throw SchemaError(position(node.Mark()) + field + " " + what);
}

// A value as the errors quote it: in quotes, long ones cut.
std::string quoted(const std::string& text) {
    constexpr size_t kShown = 40;
    return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

// Returns the text as written, so a quoted "12" and a plain 12 read the same afterwards. A key
// with nothing after it has a null node, which is not a scalar and is refused here.
std::string scalarOf(const YAML::Node& node, const std::string& field, const char* expected) {
    if (!node.IsScalar()) reject(node, field, std::string("must be ") + expected);
    return node.Scalar();
}

// Held in 64 bits so that intOf compares the parsed value with the limits before narrowing it.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Takes plain decimal integers only. Because the whole text must be consumed, "5.0" and "0x10"
// fail, and from_chars accepts neither a leading space nor a plus sign. The limits passed in must
// lie within int32_t, or the final cast would change the value.
int32_t intOf(const YAML::Node& node, const std::string& field, int64_t min, int64_t max) {
    const std::string text = scalarOf(node, field, "an integer");
    int64_t value = 0;
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || stop != text.data() + text.size() || value < min || value > max) {
        reject(node, field,
               "must be an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                   ", not " + quoted(text));
    }
    return static_cast<int32_t>(value);
}

// A number of the range min..max; `range` says it in words.
double realOf(const YAML::Node& node, const std::string& field, double min, double max,
              const char* range) {
    const std::string text = scalarOf(node, field, "a number");
    double value = 0;
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan". The finite check is needed because NaN compares false
    // with both limits and would pass them. Parsing does not depend on the locale, so the decimal
    // sign is a dot.
    if (ec != std::errc() || stop != text.data() + text.size() || !std::isfinite(value) ||
        value < min || value > max) {
        reject(node, field,
               std::string("must be a number from ") + range + ", not " + quoted(text));
    }
    return value;
}

// The match is exact, so spellings such as "TRUE" or "on" are errors rather than being taken as
// false.
bool flagOf(const YAML::Node& node, const std::string& field) {
    const std::string text = scalarOf(node, field, "0, 1, true or false");
    if (text == "1" || text == "true" || text == "True" || text == "yes") return true;
    if (text == "0" || text == "false" || text == "False" || text == "no") return false;
    reject(node, field, "must be 0, 1, true or false, not " + quoted(text));
}

// An empty quoted string counts as text and passes; a caller that needs content, such as stepOf,
// checks for it.
std::string textOf(const YAML::Node& node, const std::string& field) {
    if (node.IsNull()) reject(node, field, "must be text");
    return scalarOf(node, field, "text");
}

// The root map has the empty field name, which would leave a gap in the messages.
std::string describe(const std::string& field) {
    return field.empty() ? std::string("the manifest") : field;
}

// Calls handle(key, value, field of the value) for each pair of a map; a key
// may appear once, and one the handler does not know (it returns false) is an
// error naming it as `what` ("key", "control").
template <typename Handler>
void forEachField(const YAML::Node& map, const std::string& field, Handler handle,
                  const char* what = "key") {
    if (!map.IsMap()) reject(map, describe(field), "must be a map");
    std::set<std::string> seen;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::string key = scalarOf(it->first, "a key of " + describe(field), "text");
        // Tested before the handler runs, so a second entry cannot overwrite the first. The error
        // points at the repeated key.
        if (!seen.insert(key).second)
            reject(it->first, describe(field), "has " + quoted(key) + " twice");
        // Builds the full name used in errors: "fps" inside "devices[0]" becomes "devices[0].fps",
        // while a key of the root stays as it is.
        if (!handle(key, it->second, field.empty() ? key : field + "." + key)) {
            reject(it->first, describe(field),
                   std::string("has an unknown ") + what + " " + quoted(key));
        }
    }
}

// "cams/a.yaml" gives "cams", "a.yaml" gives "." and "/a.yaml" gives "/". parseManifest hands the
// result down as the base for relative image paths.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Case matters here, and YUYV is merely a second name for YUY2.
Subtype subtypeOf(const YAML::Node& node, const std::string& field) {
    const std::string s = scalarOf(node, field, "MJPG, YUY2, YUYV or RGB24");
    if (s == "YUY2" || s == "YUYV") return Subtype::YUY2;
    if (s == "MJPG") return Subtype::MJPG;
    if (s == "RGB24") return Subtype::RGB24;
    reject(node, field, "must be MJPG, YUY2, YUYV or RGB24, not " + quoted(s));
}

StreamCapability capabilityOf(const YAML::Node& node, const std::string& field) {
    StreamCapability cap{};
    // Keys may come in any order, so presence is noted during the walk and judged after it.
    bool format = false, width = false, height = false;
    forEachField(node, field,
                 [&](const std::string& key, const YAML::Node& v, const std::string& f) {
                     if (key == "format") {
                         cap.subtype = subtypeOf(v, f);
                         format = true;
                     } else if (key == "width") {
                         cap.width = intOf(v, f, 1, kInt32Max);
                         width = true;
                     } else if (key == "height") {
                         cap.height = intOf(v, f, 1, kInt32Max);
                         height = true;
                     } else {
                         return false;
                     }
                     return true;
                 });
    if (!format || !width || !height) reject(node, field, "needs format, width and height");
    // Multiplied in 64 bits because each side may be as large as int32_t allows: 65536 x 65536
    // would already overflow 32 bits. A frame of exactly the limit is accepted.
    const int64_t pixels = static_cast<int64_t>(cap.width) * cap.height;
    if (pixels > kMaxVirtualFramePixels) {
        reject(node, field,
               "is " + std::to_string(cap.width) + " x " + std::to_string(cap.height) +
                   ", larger than the frame buffer of a virtual camera holds (" +
                   std::to_string(kMaxVirtualFramePixels) + " pixels)");
    }
    return cap;
}

VirtualProperty propertyOf(const YAML::Node& node, const std::string& field) {
    VirtualProperty p;
    // Applies when the map gives no max; the other members start from the values VirtualProperty
    // gives them.
    p.max = 255;
    bool hasDefault = false, hasValue = false, hasCaps = false;
    static const std::set<std::string> known = {"min",   "max",   "step",     "default",
                                                "value", "flags", "capsFlags"};
    forEachField(node, field,
                 [&](const std::string& key, const YAML::Node& v, const std::string& f) {
                     // Checked before the value is read, so a misspelt key is reported as unknown
                     // and not as a bad integer.
                     if (known.count(key) == 0) return false;
                     const int32_t n = intOf(v, f, kInt32Min, kInt32Max);
                     if (key == "min") {
                         p.min = n;
                     } else if (key == "max") {
                         p.max = n;
                     } else if (key == "step") {
                         p.step = n;
                     } else if (key == "default") {
                         p.defaultValue = n;
                         hasDefault = true;
                     } else if (key == "value") {
                         p.value = n;
                         hasValue = true;
                     } else if (key == "flags") {
                         p.flags = n;
                     } else {
                         p.capsFlags = n;
                         hasCaps = true;
                     }
                     return true;
                 });
    // These fallbacks run after the walk because keys may come in any order, and the default must
    // be settled before the value that copies it. A control with only min: 10 gets default 10 and
    // value 10; one with default: 20 as well gets value 20.
    if (!hasDefault) p.defaultValue = p.min;
    if (!hasValue) p.value = p.defaultValue;
    if (!hasCaps) p.capsFlags = p.flags;
    return p;
}

void propertiesOf(const YAML::Node& node, const std::string& field, bool video,
                  std::map<int32_t, VirtualProperty>& out) {
    forEachField(
        node, field,
        [&](const std::string& key, const YAML::Node& v, const std::string& f) {
            // The two name tables are separate, so "zoom" under videoProperties is an unknown
            // control. The lookups return -1 for names they do not have, which becomes the error
            // below.
            const int32_t number = video ? videoPropertyNumber(key) : cameraPropertyNumber(key);
            if (number < 0) return false;
            // Stored under the property number rather than the name, with the fallbacks of
            // propertyOf already applied.
            out[number] = propertyOf(v, f);
            return true;
        },
        "control");
}

// Faults that are not named keep their initial values. The removed, noPropertyBag and unbindable
// flags steer VirtualBackend, and the three JPEG counts make prepareSample build the matching
// damaged samples, with 0 building none.
void faultsOf(const YAML::Node& node, const std::string& field, VirtualFaults& faults) {
    forEachField(node, field,
                 [&](const std::string& key, const YAML::Node& v, const std::string& f) {
                     if (key == "removed") {
                         faults.removed = flagOf(v, f);
                     } else if (key == "noPropertyBag") {
                         faults.noPropertyBag = flagOf(v, f);
                     } else if (key == "unbindable") {
                         faults.unbindable = flagOf(v, f);
                     } else if (key == "refuseFormat") {
                         faults.refuseFormat = flagOf(v, f);
                     } else if (key == "refuseProperty") {
                         faults.refuseProperty = flagOf(v, f);
                     } else if (key == "corruptJpegEvery") {
                         faults.corruptJpegEvery = intOf(v, f, 0, kInt32Max);
                     } else if (key == "truncatedJpegEvery") {
                         faults.truncatedJpegEvery = intOf(v, f, 0, kInt32Max);
                     } else if (key == "wrongSizeJpegEvery") {
                         faults.wrongSizeJpegEvery = intOf(v, f, 0, kInt32Max);
                     } else if (key == "shortSampleEvery") {
                         faults.shortSampleEvery = intOf(v, f, 0, kInt32Max);
                     } else if (key == "stopRefusals") {
                         faults.stopRefusals = intOf(v, f, 0, kInt32Max);
                     } else {
                         return false;
                     }
                     return true;
                 });
}

// An empty path stays empty, so an empty source does not turn into the manifest's own folder. With
// the base "cams", "a.png" becomes "cams/a.png": still relative if the base is, despite the name.
std::string absoluteIn(const std::string& baseDir, const std::string& path) {
    return path.empty() || path[0] == '/' ? path : baseDir + "/" + path;
}

VirtualStep stepOf(const YAML::Node& node, const std::string& field, const std::string& baseDir) {
    VirtualStep step;
    bool image = false, seconds = false;
    forEachField(
        node, field, [&](const std::string& key, const YAML::Node& v, const std::string& f) {
            if (key == "image") {
                const std::string path = textOf(v, f);
                if (path.empty()) reject(v, f, "must name an image file");
                step.image = absoluteIn(baseDir, path);
                image = true;
            } else if (key == "seconds") {
                // realOf includes its lower limit, so it lets 0 through; the test that follows
                // shuts it out with the same wording.
                step.seconds = realOf(v, f, 0, kMaxVirtualStepSeconds, "above 0 to 86400");
                if (step.seconds <= 0) {
                    reject(v, f,
                           "must be a number from above 0 to 86400, not " + quoted(v.Scalar()));
                }
                seconds = true;
            } else {
                return false;
            }
            return true;
        });
    if (!image || !seconds) reject(node, field, "needs an image and seconds");
    return step;
}

// An empty list is refused, so a sequence that was accepted has at least one step. Steps keep
// their order, and their errors carry the index, as in "devices[0].sequence[2]".
std::vector<VirtualStep> sequenceOf(const YAML::Node& node, const std::string& field,
                                    const std::string& baseDir) {
    if (!node.IsSequence() || node.size() == 0) {
        reject(node, field, "must be a list of at least one { image, seconds } step");
    }
    std::vector<VirtualStep> steps;
    for (size_t i = 0; i < node.size(); ++i) {
        steps.push_back(stepOf(node[i], field + "[" + std::to_string(i) + "]", baseDir));
    }
    return steps;
}

VirtualDevice deviceOf(const YAML::Node& node, const std::string& field,
                       const std::string& baseDir) {
    VirtualDevice dev;
    bool name = false, path = false;
    // What a sequence excludes, and where each was given, for the errors.
    bool source = false, colour = false, sequence = false, framesPerImage = false, loop = false;
    // Remembers where loop stood, because the check that needs the position runs after the walk,
    // when that node is no longer at hand.
    YAML::Mark loopMark = YAML::Mark::null_mark();
    // Rejects the key being read if its rival was already seen. Since either may come first, both
    // sides of each pair make the call, and the error points at whichever comes second in the
    // file.
    const auto exclusive = [&](const YAML::Node& v, const std::string& f, bool other,
                               const char* otherName) {
        if (other) reject(v, f, std::string("cannot be given together with ") + otherName);
    };
    forEachField(node, field,
                 [&](const std::string& key, const YAML::Node& v, const std::string& f) {
                     if (key == "name") {
                         dev.name = textOf(v, f);
                         name = true;
                     } else if (key == "path") {
                         dev.path = textOf(v, f);
                         path = true;
                     } else if (key == "fps") {
                         // The slowest rate keeps the sample period within the clock's range.
                         dev.fps = realOf(v, f, 0.001, 1e6, "0.001 to 1000000");
                     } else if (key == "source") {
                         exclusive(v, f, sequence, "sequence");
                         // Resolved against the manifest's folder, so a manifest can be moved
                         // together with its images and does not depend on the working directory.
                         dev.source = absoluteIn(baseDir, textOf(v, f));
                         source = true;
                     } else if (key == "sequence") {
                         exclusive(v, f, source, "source");
                         exclusive(v, f, colour, "colour");
                         exclusive(v, f, framesPerImage, "framesPerImage");
                         dev.sequence = sequenceOf(v, f, baseDir);
                         sequence = true;
                     } else if (key == "loop") {
                         dev.loop = flagOf(v, f);
                         // Records that the key was given, not its value, so loop: false without a
                         // sequence is refused too.
                         loop = true;
                         loopMark = v.Mark();
                     } else if (key == "colour") {
                         // Only a sequence excludes a colour. Given along with a source, it is
                         // accepted and loadSourceImages uses the colour.
                         exclusive(v, f, sequence, "sequence");
                         colour = true;
                         if (!v.IsSequence() || v.size() != 3)
                             reject(v, f, "must be a list of B, G, R");
                         // Read in B, G, R order, the channel order of the OpenCV images built
                         // from it. The limit of 255 makes the cast to uint8_t exact.
                         for (size_t i = 0; i < 3; ++i) {
                             dev.colour[i] = static_cast<uint8_t>(
                                 intOf(v[i], f + "[" + std::to_string(i) + "]", 0, 255));
                         }
                         dev.hasColour = true;
                     } else if (key == "framesPerImage") {
                         exclusive(v, f, sequence, "sequence (each step has its seconds)");
                         dev.framesPerImage = intOf(v, f, 1, kInt32Max);
                         framesPerImage = true;
                     } else if (key == "jpegQuality") {
                         dev.jpegQuality = intOf(v, f, 1, 100);
                     } else if (key == "frameLimit") {
                         dev.frameLimit = intOf(v, f, 0, kInt32Max);
                     } else if (key == "capabilities") {
                         // Unlike a sequence, this list may be empty.
                         if (!v.IsSequence()) reject(v, f, "must be a list");
                         for (size_t i = 0; i < v.size(); ++i) {
                             dev.capabilities.push_back(
                                 capabilityOf(v[i], f + "[" + std::to_string(i) + "]"));
                         }
                     } else if (key == "videoProcAmp") {
                         dev.hasVideoProcAmp = flagOf(v, f);
                     } else if (key == "cameraControl") {
                         dev.hasCameraControl = flagOf(v, f);
                     } else if (key == "videoProperties") {
                         propertiesOf(v, f, true, dev.video);
                     } else if (key == "cameraProperties") {
                         propertiesOf(v, f, false, dev.camera);
                     } else if (key == "faults") {
                         faultsOf(v, f, dev.faults);
                     } else {
                         return false;
                     }
                     return true;
                 });
    if (!name || !path) reject(node, field, "needs a name and a path");
    // Has to wait until the walk is over, since the sequence may stand after loop in the file.
    if (loop && !sequence) {
        throw SchemaError(position(loopMark) + field + ".loop needs a sequence to repeat");
    }
    return dev;
}

// The file's text, with an OpenCV-style "%YAML:1.0" first line blanked: that
// directive is not YAML, and blanking keeps the line numbers of the errors.
std::string manifestText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SchemaError("cannot be opened");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.compare(0, 6, "%YAML:") == 0) {
        const size_t eol = text.find('\n');
        text.erase(0, eol == std::string::npos ? text.size() : eol);
    }
    return text;
}

// Syntax errors leave as YAML exceptions and schema errors as SchemaError; readVirtualManifest
// turns both into a reason. The first error ends the parse, so no partial list is returned.
std::vector<VirtualDevice> parseManifest(const std::string& text, const std::string& baseDir) {
    const YAML::Node root = YAML::Load(text);
    std::vector<VirtualDevice> devices;
    bool listed = false;
    // An empty file loads as a null node and is refused here. It needs its own test, as the
    // message names the list that is expected.
    if (!root.IsMap()) throw SchemaError("the manifest must be a map with a \"devices\" list");
    forEachField(root, "", [&](const std::string& key, const YAML::Node& v, const std::string& f) {
        // Returning false makes forEachField report the key as unknown, so devices is the only key
        // allowed at the top.
        if (key != "devices") return false;
        if (!v.IsSequence()) reject(v, f, "must be a list");
        for (size_t i = 0; i < v.size(); ++i) {
            devices.push_back(deviceOf(v[i], "devices[" + std::to_string(i) + "]", baseDir));
        }
        listed = true;
        return true;
    });
    // Only a missing key is an error; an empty list is a valid manifest without devices.
    if (!listed) throw SchemaError("the manifest has no \"devices\" list");
    return devices;
}

}  // namespace

// Names are matched exactly, case included. propertiesOf relies on the negative result to tell an
// unknown name, so the numbers in the table must not be negative.
int32_t videoPropertyNumber(const std::string& name) {
    static const std::map<std::string, int32_t> names = {
        {"brightness", kVideoBrightness},
        {"contrast", kVideoContrast},
        {"hue", kVideoHue},
        {"saturation", kVideoSaturation},
        {"sharpness", kVideoSharpness},
        {"gamma", kVideoGamma},
        {"colorEnable", kVideoColorEnable},
        {"whiteBalance", kVideoWhiteBalance},
        {"backlightCompensation", kVideoBacklightCompensation},
        {"gain", kVideoGain},
        {"powerLineFrequency", kVideoPowerLineFrequency},
    };
    const auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
}

// The counterpart for camera controls, under the same rule: -1 means the name is unknown.
int32_t cameraPropertyNumber(const std::string& name) {
    static const std::map<std::string, int32_t> names = {
        {"pan", kCameraPan},     {"tilt", kCameraTilt},         {"roll", kCameraRoll},
        {"zoom", kCameraZoom},   {"exposure", kCameraExposure}, {"iris", kCameraIris},
        {"focus", kCameraFocus},
    };
    const auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
}

// The list is filled only with Read and is empty with the other two results. The error text is
// written only with Invalid and may be null if the caller does not want it.
ManifestStatus readVirtualManifest(const std::string& path, std::vector<VirtualDevice>& devices,
                                   std::string* error) {
    devices.clear();
    std::string reason;
    struct stat st {};
    // Every failure of stat counts as Missing, including a folder that may not be searched, and
    // not just an absent file.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return ManifestStatus::Missing;
    // stat follows symbolic links, so a link to a regular file is accepted. A folder or pipe is
    // turned away before it is opened; opening a pipe could block.
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
    } else if (st.st_size > kMaxManifestBytes) {
        reason = "larger than " + std::to_string(kMaxManifestBytes) + " bytes";
    } else {
        try {
            // The assignment happens only after the whole manifest has been parsed and checked.
            devices = parseManifest(manifestText(path), directoryOf(path));
            return ManifestStatus::Read;
        } catch (const YAML::DeepRecursion& e) {
            // The parser's own word for this is "bad file".
            reason = position(e.mark) + "the manifest is nested too deeply (the reader stops at " +
                     std::to_string(e.depth()) + " levels; a manifest needs four)";
        } catch (const YAML::Exception& e) {
            // Uses msg because what() of a YAML exception already contains a position in the
            // library's own format. The DeepRecursion handler must stay ahead of this one, as that
            // type derives from YAML::Exception.
            reason = position(e.mark) + e.msg;
        } catch (const std::exception& e) {
            // Takes SchemaError, whose text already has its position, and other standard
            // exceptions such as a failed allocation.
            reason = e.what();
        } catch (...) {
            reason = "cannot be read";
        }
    }
    devices.clear();
    if (error != nullptr) *error = reason;
    return ManifestStatus::Invalid;
}

}  // namespace zelk::camctl
