/*
 * Stores one game round or fetches the rounds of an account, in both cases through the inherited
 * Send.
 */
#include "NetworkGameRoundService.h"

#include "ServiceRequests.h"

namespace tower {

int NetworkGameRoundService::CreateGameRound(const GameRound& gameRound, Callback callback) {
    Send<GameRound>(ServiceRequests::CreateGameRound(address, gameRound), "CreateGameRound", FailureLog::Error,
                    std::move(callback));
    return 0;
}

void NetworkGameRoundService::GetGameRound(int accountID, ListCallback callback) {
    // The lambda takes the callback over by move, so it no longer depends on this call's parameter
    // when the answer arrives.
    Send<GameRoundResponse>(ServiceRequests::GetGameRound(address, accountID), "GetGameRound",
                            FailureLog::Information, [callback = std::move(callback)](const GameRoundResponse& answer) {
                                if (callback) callback(answer.results);
                            });
}

}  // namespace tower
