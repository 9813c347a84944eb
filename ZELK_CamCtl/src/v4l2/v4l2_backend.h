// The V4L2 capture backend: the video-capture nodes under /dev in number order.
#pragma once

#include <memory>
#include <string>

#include "../capture_interface.h"
#include "v4l2_ioctl.h"

namespace zelk::camctl {

class V4l2Backend : public CaptureBackend {
public:
    // Nodes are looked for in devRoot and opened through kernel (the system
    // calls when null); USB ids come from sysRoot.
    explicit V4l2Backend(std::string devRoot = "/dev", std::string sysRoot = "/sys",
                         std::shared_ptr<KernelOps> kernel = nullptr);
    int enumerate(std::vector<DeviceMoniker>& devices) override;
    std::unique_ptr<CaptureSource> bind(const DeviceMoniker& device) override;

private:
    std::string devRoot_;
    std::string sysRoot_;
    std::shared_ptr<KernelOps> kernel_;
};

}  // namespace zelk::camctl
