/*
 * Forwards account calls to the inherited Send, pairing each request from ServiceRequests with an
 * operation name and a failure level.
 */
#include "NetworkAccountService.h"

#include "ServiceRequests.h"

namespace tower {

int NetworkAccountService::CreateAccount(const Account& account, Callback callback) {
    Send<Account>(ServiceRequests::CreateAccount(address, account), "CreateAccount", FailureLog::Error,
                  std::move(callback));
    return 0;
}

void NetworkAccountService::UpdateAccount(const std::optional<Account>& account) {
    // An empty optional ends the call before a request is built.
    if (!account) return;
    Send<Account>(ServiceRequests::UpdateAccount(address, *account), "UpdateAccount", FailureLog::Error, nullptr);
}

void NetworkAccountService::GetAccount(int accountID, Callback callback) {
    // A failed lookup is passed as Information, while failed creates and updates are passed as
    // Error.
    Send<Account>(ServiceRequests::GetAccount(address, accountID), "GetAccount", FailureLog::Information,
                  std::move(callback));
}

}  // namespace tower
