/*
 * Interface for registering, updating and looking up devices, with results delivered through
 * callbacks.
 */
#pragma once
// Registered headsets on the backend, found by serial.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/records/Device.h"

namespace tower {

class IDeviceService {
public:
    using Callback = std::function<void(const Device&)>;
    using ListCallback = std::function<void(const std::vector<Device>&)>;

    virtual ~IDeviceService() = default;
    virtual int CreateDevice(const Device& device, Callback callback) = 0;
    virtual void UpdateDevice(const std::optional<Device>& device) = 0;
    // The argument's type selects the overload; this one answers with a list, so callers must
    // handle several devices or none.
    virtual void GetDevice(const std::string& UUID, ListCallback callback) = 0;
    virtual void GetDevice(int deviceID, Callback callback) = 0;
};

}  // namespace tower
