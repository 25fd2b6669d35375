#pragma once
// Access counters of accounts on the backend.

#include <functional>
#include <optional>

#include "services/records/Access.h"

namespace tower {

class IAccessService {
public:
    using Callback = std::function<void(const Access&)>;
    /// Receives no record when the fetch failed.
    using OptionalCallback = std::function<void(const std::optional<Access>&)>;

    virtual ~IAccessService() = default;
    virtual int CreateAccess(const Access& access, Callback callback) = 0;
    virtual void UpdateAccess(const std::optional<Access>& access) = 0;
    virtual void GetAccess(int accountID, OptionalCallback callback) = 0;
};

}  // namespace tower
