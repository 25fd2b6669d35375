#pragma once
// Music while the player is in the menus: the framework's sound manager plays its tracks in turn
// from the main menu on, and stops them when a match begins.

#include "platform/engine/core/Component.h"

namespace tower {

class MenuMusic final : public engine::Component {
public:
    void Update() override;

private:
    bool playing = false;  ///< asked to play (the switch may still keep it silent)
};

}  // namespace tower
