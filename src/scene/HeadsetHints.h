#pragma once
// The simulated headset's hint at the right hand: shown in the main menu until the first
// fingertip press, gone on every other screen (over the level page's counter or the tower it
// would cover what the player reads), and hung beside the hand rather than in front of the menu.

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Vector3.h"
#include "platform/xr/Controller.h"

#include <string>

namespace tower {

class HeadsetHints final : public engine::Component {
public:
    /// Where the hint's panel hangs from the right hand, metres (world axes): to its right,
    /// below the menu pages the hand reaches for.
    static constexpr engine::Vector3 HintOffset{0.16f, 0.0f, 0.0f};

    int Presses() const { return presses; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPress(xr::Hand hand, const std::string& control);
    bool MenuHintUseful() const;
    int presses = 0;
    bool subscribed = false;
};

}  // namespace tower
