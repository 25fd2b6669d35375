#pragma once
// The line at the top of the desktop view that says whose turn it is, for every turn of a
// match: "Your turn", "The robot's turn" or the other player's name; empty outside play.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class TextMesh;
}

namespace tower {

class TurnBanner final : public engine::Component {
public:
    engine::Ref<engine::TextMesh> text;

    void Update() override;
};

}  // namespace tower
