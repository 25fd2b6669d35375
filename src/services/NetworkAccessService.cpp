/*
 * Sends access-counter requests built by ServiceRequests and hands the answers to callbacks.
 * Creating and updating go through the inherited Send, while reading attaches its own success and
 * failure handlers, so that a failed read still reaches the caller.
 */
#include "NetworkAccessService.h"

#include <exception>
#include <memory>

#include "ServiceRequests.h"

namespace tower {

int NetworkAccessService::CreateAccess(const Access& access, Callback callback) {
    Send<Access>(ServiceRequests::CreateAccess(address, access), "CreateAccess", FailureLog::Error, std::move(callback));
    // The 0 is fixed and says nothing about the outcome.
    return 0;
}

void NetworkAccessService::UpdateAccess(const std::optional<Access>& access) {
    // Without a record nothing is sent and nothing is logged.
    if (!access) return;
    Send<Access>(ServiceRequests::UpdateAccess(address, *access), "UpdateAccess", FailureLog::Error, nullptr);
}

void NetworkAccessService::GetAccess(int accountID, OptionalCallback callback) {
    // The success and failure handlers both need the callback, so they share ownership of it and
    // it outlives this call.
    auto shared = std::make_shared<OptionalCallback>(std::move(callback));
    auto promise = Client().SendJson<Access>(ServiceRequests::GetAccess(address, accountID));
    promise
        .Then([shared](const Access& access) {
            // A throwing callback is logged here; letting it reach the failure path would call
            // it a second time, with no record.
            try {
                if (*shared) (*shared)(access);
            } catch (const std::exception& e) {
                LogFailure(FailureLog::Error, "GetAccess", e.what());
            }
        })
        .Catch([shared](const rest::RequestError& error) {
            if (*shared) {
                try {
                    (*shared)(std::nullopt);
                } catch (const std::exception& e) {
                    LogFailure(FailureLog::Error, "GetAccess", e.what());
                }
            }
            LogFailure(FailureLog::Error, "GetAccess", error.message);
        });
}

}  // namespace tower
