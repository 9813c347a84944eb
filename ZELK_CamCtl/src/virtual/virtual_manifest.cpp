// Manifest reading with cv::FileStorage (YAML or JSON).
#include "virtual_manifest.h"

#include <sys/stat.h>

#include <opencv2/core.hpp>

#include "../property_ids.h"

namespace zelk::camctl {
namespace {

int readInt(const cv::FileNode& node, const char* key, int fallback) {
    const cv::FileNode n = node[key];
    if (n.empty() || !(n.isInt() || n.isReal())) return fallback;
    return static_cast<int>(n);
}

double readReal(const cv::FileNode& node, const char* key, double fallback) {
    const cv::FileNode n = node[key];
    if (n.empty() || !(n.isInt() || n.isReal())) return fallback;
    return static_cast<double>(n);
}

bool readFlag(const cv::FileNode& node, const char* key) {
    const cv::FileNode n = node[key];
    if (n.empty()) return false;
    if (n.isString()) {
        const std::string s = n.string();
        return s == "true" || s == "yes" || s == "1";
    }
    return (n.isInt() || n.isReal()) && static_cast<int>(n) != 0;
}

std::string readString(const cv::FileNode& node, const char* key) {
    const cv::FileNode n = node[key];
    return n.isString() ? n.string() : std::string();
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool parseSubtype(const std::string& s, Subtype& subtype) {
    if (s == "YUY2" || s == "YUYV") {
        subtype = Subtype::YUY2;
    } else if (s == "MJPG") {
        subtype = Subtype::MJPG;
    } else if (s == "RGB24") {
        subtype = Subtype::RGB24;
    } else {
        return false;
    }
    return true;
}

void readProperties(const cv::FileNode& node, bool video, std::map<int32_t, VirtualProperty>& out) {
    if (!node.isMap()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const cv::FileNode p = *it;
        const int32_t number =
            video ? videoPropertyNumber(p.name()) : cameraPropertyNumber(p.name());
        if (number < 0 || !p.isMap()) continue;
        VirtualProperty prop;
        prop.min = readInt(p, "min", 0);
        prop.max = readInt(p, "max", 255);
        prop.step = readInt(p, "step", 1);
        prop.defaultValue = readInt(p, "default", prop.min);
        prop.value = readInt(p, "value", prop.defaultValue);
        prop.flags = readInt(p, "flags", 2);
        prop.capsFlags = readInt(p, "capsFlags", prop.flags);
        out[number] = prop;
    }
}

VirtualDevice readDevice(const cv::FileNode& d, const std::string& baseDir) {
    VirtualDevice dev;
    dev.name = readString(d, "name");
    dev.path = readString(d, "path");
    dev.fps = readReal(d, "fps", 30.0);
    if (!(dev.fps > 0.0)) dev.fps = 30.0;
    dev.framesPerImage = std::max(1, readInt(d, "framesPerImage", 1));
    dev.jpegQuality = std::min(100, std::max(1, readInt(d, "jpegQuality", 90)));
    dev.frameLimit = std::max(0, readInt(d, "frameLimit", 0));
    const std::string source = readString(d, "source");
    if (!source.empty()) dev.source = source[0] == '/' ? source : baseDir + "/" + source;
    const cv::FileNode colour = d["colour"];
    if (colour.isSeq() && colour.size() == 3) {
        dev.hasColour = true;
        for (int i = 0; i < 3; ++i) {
            dev.colour[i] =
                static_cast<uint8_t>(std::min(255, std::max(0, static_cast<int>(colour[i]))));
        }
    }
    const cv::FileNode caps = d["capabilities"];
    if (caps.isSeq()) {
        for (auto it = caps.begin(); it != caps.end(); ++it) {
            const cv::FileNode c = *it;
            StreamCapability cap{};
            if (!parseSubtype(readString(c, "format"), cap.subtype)) continue;
            cap.width = readInt(c, "width", 0);
            cap.height = readInt(c, "height", 0);
            if (cap.width <= 0 || cap.height <= 0) continue;
            dev.capabilities.push_back(cap);
        }
    }
    if (!d["videoProcAmp"].empty()) dev.hasVideoProcAmp = readFlag(d, "videoProcAmp");
    if (!d["cameraControl"].empty()) dev.hasCameraControl = readFlag(d, "cameraControl");
    readProperties(d["videoProperties"], true, dev.video);
    readProperties(d["cameraProperties"], false, dev.camera);
    const cv::FileNode f = d["faults"];
    if (f.isMap()) {
        dev.faults.removed = readFlag(f, "removed");
        dev.faults.noPropertyBag = readFlag(f, "noPropertyBag");
        dev.faults.unbindable = readFlag(f, "unbindable");
        dev.faults.refuseFormat = readFlag(f, "refuseFormat");
        dev.faults.refuseProperty = readFlag(f, "refuseProperty");
        dev.faults.corruptJpegEvery = std::max(0, readInt(f, "corruptJpegEvery", 0));
        dev.faults.truncatedJpegEvery = std::max(0, readInt(f, "truncatedJpegEvery", 0));
        dev.faults.wrongSizeJpegEvery = std::max(0, readInt(f, "wrongSizeJpegEvery", 0));
        dev.faults.shortSampleEvery = std::max(0, readInt(f, "shortSampleEvery", 0));
        dev.faults.stopRefusals = std::max(0, readInt(f, "stopRefusals", 0));
    }
    return dev;
}

}  // namespace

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

int32_t cameraPropertyNumber(const std::string& name) {
    static const std::map<std::string, int32_t> names = {
        {"pan", kCameraPan},     {"tilt", kCameraTilt},         {"roll", kCameraRoll},
        {"zoom", kCameraZoom},   {"exposure", kCameraExposure}, {"iris", kCameraIris},
        {"focus", kCameraFocus},
    };
    const auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
}

ManifestStatus readVirtualManifest(const std::string& path, std::vector<VirtualDevice>& devices) {
    devices.clear();
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return ManifestStatus::Missing;
    try {
        cv::FileStorage fs(path, cv::FileStorage::READ);
        if (!fs.isOpened()) return ManifestStatus::Invalid;
        const cv::FileNode list = fs["devices"];
        if (!list.empty() && !list.isSeq()) return ManifestStatus::Invalid;
        const std::string baseDir = directoryOf(path);
        for (auto it = list.begin(); it != list.end(); ++it) {
            devices.push_back(readDevice(*it, baseDir));
        }
    } catch (...) {
        // The parser throws more than cv::Exception on malformed input (a
        // std::length_error was found by fuzzing).
        devices.clear();
        return ManifestStatus::Invalid;
    }
    return ManifestStatus::Read;
}

}  // namespace zelk::camctl
