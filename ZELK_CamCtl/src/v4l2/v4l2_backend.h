// The V4L2 capture backend: the video-capture nodes under /dev in number order.
#pragma once

#include <string>

#include "../capture_interface.h"

namespace zelk::camctl {

class V4l2Backend : public CaptureBackend {
public:
    explicit V4l2Backend(std::string devRoot = "/dev", std::string sysRoot = "/sys");
    int enumerate(std::vector<DeviceMoniker>& devices) override;
    std::unique_ptr<CaptureSource> bind(const DeviceMoniker& device) override;

private:
    std::string devRoot_;
    std::string sysRoot_;
};

}  // namespace zelk::camctl
