/*
 * Implements IDeviceService over AbstractNetwork; the argument type picks the GetDevice overload,
 * a string giving a list of devices and an int a single one.
 */
#pragma once
// REST client of registered devices.

#include "AbstractNetwork.h"
#include "IDeviceService.h"

namespace tower {

class NetworkDeviceService final : public AbstractNetwork, public IDeviceService {
public:
    using AbstractNetwork::AbstractNetwork;

    int CreateDevice(const Device& device, Callback callback) override;
    void UpdateDevice(const std::optional<Device>& device) override;
    void GetDevice(const std::string& UUID, ListCallback callback) override;
    void GetDevice(int deviceID, Callback callback) override;
};

}  // namespace tower
