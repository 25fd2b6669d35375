#pragma once
// The simulated headset's hint at the right hand: shown in the main menu until the first
// fingertip press, gone on every other screen (over the level page's counter or the tower it
// would cover what the player reads). Its panel stays where the hand first was, beside it and
// below the menu page, joined to the hand by its line, so a hand reaching for a control does not
// carry the panel over the controls.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"
#include "platform/xr/Controller.h"

#include <string>

namespace tower {

class HeadsetHints final : public engine::Component {
public:
    /// Where the hint's panel hangs from where the right hand first was, metres (world axes): to
    /// its right, below the menu page the hand reaches for.
    static constexpr engine::Vector3 HintOffset{0.2f, 0.0f, 0.0f};

    int Presses() const { return presses; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPress(xr::Hand hand, const std::string& control);
    bool MenuHintUseful() const;
    /// Gives each hint its fixed place, beside the hand's first position.
    void Anchor(class HintRender& hint);
    engine::Ref<engine::Transform> anchor;
    int presses = 0;
    bool subscribed = false;
};

}  // namespace tower
