#pragma once
// Base of scene components that hear the room client's reports: registered with the world's
// Client while enabled. A subclass that overrides OnEnable/OnDisable calls these too.

#include "Callbacks.h"
#include "platform/engine/core/Component.h"

namespace rooms {

class RoomBehaviour : public engine::Component,
                      public ConnectionCallbacks,
                      public MatchmakingCallbacks,
                      public InRoomCallbacks,
                      public EventCallback {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEvent(const EventData& /*event*/) override {}
};

}  // namespace rooms
