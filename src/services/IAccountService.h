/*
 * Interface for creating, updating and fetching player accounts; created and fetched accounts
 * arrive through a callback, while an update gives its caller no result.
 */
#pragma once
// Player accounts on the backend.

#include <functional>
#include <optional>

#include "services/records/Account.h"

namespace tower {

class IAccountService {
public:
    using Callback = std::function<void(const Account&)>;

    virtual ~IAccountService() = default;
    virtual int CreateAccount(const Account& account, Callback callback) = 0;
    virtual void UpdateAccount(const std::optional<Account>& account) = 0;
    virtual void GetAccount(int accountID, Callback callback) = 0;
};

}  // namespace tower
