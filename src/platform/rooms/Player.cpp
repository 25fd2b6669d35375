/*
 * Answers questions about a room member by asking the Client it holds by reference, which must
 * outlive it.
 */
#include "Player.h"

#include "Client.h"

namespace rooms {

Player::Player(Client& c, int actor, bool local) : client(c), actorNumber(actor), isLocal(local) {}

bool Player::IsMasterClient() const { return client.InRoom() && client.masterActor == actorNumber; }

bool Player::SetCustomProperties(const Table& changes) {
    // Merged before the room check: outside a room the change still applies locally, and false
    // means only that it was not sent.
    properties.Merge(changes);
    if (!client.InRoom()) return false;
    client.SendProperties(*this, changes);
    return true;
}

Player* Player::GetNext() const { return client.NextPlayer(actorNumber); }

}  // namespace rooms
