#pragma once
// A seat marker: grey while free, in its player's colour while a player holds the seat.

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Color.h"
#include "platform/rooms/Callbacks.h"

namespace tower {

class SpawnPoint final : public engine::Component, public rooms::InRoomCallbacks {
public:
    int spawnpointId = 0;

    void RestoreDefaults();
    void OnPlayerPropertiesUpdate(rooms::Player* target, const rooms::Table& changedProps) override;
    void OnPlayerLeftRoom(rooms::Player* otherPlayer) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Paint(engine::Color color);
};

}  // namespace tower
