#pragma once
// Hands the game's quit request (the menu's quit, the bot's end) to whoever runs the frames, and
// turns an interruption (Ctrl-C, a polite kill) into leaving the match before quitting, so the
// other player hears of it at once.

#include <functional>

#include "platform/engine/core/Component.h"

namespace tower {

class QuitRelay final : public engine::Component {
public:
    std::function<void()> quit;
    /// True once the program was asked to stop from outside.
    std::function<bool()> interrupted;

    void LateUpdate() override;

private:
    int framesSinceLeave = -1;
};

}  // namespace tower
