#pragma once
// REST client of access counters.

#include "AbstractNetwork.h"
#include "IAccessService.h"

namespace tower {

class NetworkAccessService final : public AbstractNetwork, public IAccessService {
public:
    using AbstractNetwork::AbstractNetwork;

    int CreateAccess(const Access& access, Callback callback) override;
    void UpdateAccess(const std::optional<Access>& access) override;
    /// On failure the callback receives no record, then the error is logged. An exception thrown
    /// by the callback is logged and does not call it again.
    void GetAccess(int accountID, OptionalCallback callback) override;
};

}  // namespace tower
