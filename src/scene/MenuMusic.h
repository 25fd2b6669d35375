#pragma once
// Music while the player is in the menus: the framework's sound manager plays its tracks in turn
// from the main menu on, and stops them when a match begins. While a spoken prompt plays the
// music steps back (the mixer's music group), so the words are heard over it.

#include "platform/engine/core/Component.h"

namespace tower {

class MenuMusic final : public engine::Component {
public:
    static constexpr float UnderSpeech = 0.3f;  ///< the music group's volume while a prompt speaks

    void Update() override;

private:
    void DuckUnderSpeech();
    bool playing = false;  ///< asked to play (the switch may still keep it silent)
};

}  // namespace tower
