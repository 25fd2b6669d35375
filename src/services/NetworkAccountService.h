/*
 * Puts the IAccountService calls on top of AbstractNetwork, whose constructors it inherits; create
 * and get take a callback, update gives nothing back to its caller.
 */
#pragma once
// REST client of accounts.

#include "AbstractNetwork.h"
#include "IAccountService.h"

namespace tower {

class NetworkAccountService final : public AbstractNetwork, public IAccountService {
public:
    using AbstractNetwork::AbstractNetwork;

    int CreateAccount(const Account& account, Callback callback) override;
    void UpdateAccount(const std::optional<Account>& account) override;
    void GetAccount(int accountID, Callback callback) override;
};

}  // namespace tower
