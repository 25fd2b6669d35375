#pragma once
// A member of the current room: actor number, custom properties, master flag.

#include <string>

#include "Value.h"
#include "platform/engine/core/Object.h"

namespace rooms {

class Client;

class Player final : public engine::Object {
public:
    Player(Client& client, int actorNumber, bool isLocal);

    int ActorNumber() const { return actorNumber; }
    bool IsLocal() const { return isLocal; }
    bool IsMasterClient() const;
    const std::string& NickName() const { return nickName; }
    /// Its connection dropped and its seat waits for it to rejoin.
    bool IsInactive() const { return inactive; }
    /// It came back into its seat after a drop (so its entering is no newcomer's).
    bool HasRejoined() const { return rejoined; }

    /// The local copy of this player's table; editing it changes nothing on the server.
    const Table& CustomProperties() const { return properties; }
    Table& CustomProperties() { return properties; }
    /// Merges into the local copy at once (nil removes a key) and sends the change to the room.
    bool SetCustomProperties(const Table& changes);

    /// The player with the next higher actor number, wrapping; nullptr when alone.
    Player* GetNext() const;

private:
    friend class Client;
    Client& client;
    int actorNumber = 0;
    bool isLocal = false;
    bool inactive = false;
    bool rejoined = false;
    std::string nickName;
    Table properties;
};

}  // namespace rooms
