/*
 * Sends device requests through the inherited Send. Lookup by UUID asks for a list and unwraps it,
 * while lookup by number asks for one record, so the two overloads differ in callback type as well
 * as key.
 */
#include "NetworkDeviceService.h"

#include "ServiceRequests.h"

namespace tower {

int NetworkDeviceService::CreateDevice(const Device& device, Callback callback) {
    Send<Device>(ServiceRequests::CreateDevice(address, device), "CreateDevice", FailureLog::Error, std::move(callback));
    return 0;
}

void NetworkDeviceService::UpdateDevice(const std::optional<Device>& device) {
    // Without a device no request goes out.
    if (!device) return;
    Send<Device>(ServiceRequests::UpdateDevice(address, *device), "UpdateDevice", FailureLog::Error, nullptr);
}

void NetworkDeviceService::GetDevice(const std::string& UUID, ListCallback callback) {
    Send<DeviceResponse>(ServiceRequests::GetDevice(address, UUID), "GetDevice", FailureLog::Information,
                         [callback = std::move(callback)](const DeviceResponse& answer) {
                             // An empty list is still delivered and is not treated as a failure.
                             if (callback) callback(answer.results);
                         });
}

void NetworkDeviceService::GetDevice(int deviceID, Callback callback) {
    Send<Device>(ServiceRequests::GetDevice(address, deviceID), "GetDevice", FailureLog::Error, std::move(callback));
}

}  // namespace tower
