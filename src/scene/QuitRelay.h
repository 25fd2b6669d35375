#pragma once
// Hands the game's quit request (the menu's quit, the bot's end) to whoever runs the frames.

#include <functional>

#include "platform/engine/core/Component.h"

namespace tower {

class QuitRelay final : public engine::Component {
public:
    std::function<void()> quit;
    void LateUpdate() override;
};

}  // namespace tower
