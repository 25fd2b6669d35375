#pragma once
// The match winner's panel: the winner's name and a fanfare.

#include <memory>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class AudioClip;
class UIText;
}  // namespace engine

namespace tower {

class WinnerPresenter final : public engine::Component {
public:
    engine::Ref<engine::UIText> _winnerField;
    std::shared_ptr<engine::AudioClip> audioClip;

    /// A negative time leaves the panel up until its anchor is cleared.
    void UpdateWinner(const std::string& message, float selfDestroyTime);
};

}  // namespace tower
