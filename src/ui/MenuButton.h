#pragma once
// A menu button pressed by a poke of an index fingertip (or a click of the desktop pointer): debounced, with a click sound and a short vibration of the touching hand.
// Highlighted (or disabled) it ignores presses.

#include <memory>

#include "interaction/InteractableButton.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class AudioClip;
class TextMesh;
class Transform;
}  // namespace engine

namespace tower {

class MenuButton final : public InteractableButton {
public:
    std::shared_ptr<engine::AudioClip> confirmSound;  ///< not played by the button itself
    std::shared_ptr<engine::AudioClip> enterSound;    ///< played on a press
    engine::Color OriginColor = engine::Color::white();
    engine::Color HighlightColor{1.0f, 0.8f, 0.2f, 1.0f};
    bool isHovered = false;
    engine::Vector3 originalPos;  ///< local
    engine::Vector3 newPos;       ///< local
    engine::Ref<engine::Transform> colliderTransform;
    engine::Ref<engine::TextMesh> textMesh;  ///< found among the children when unset
    float confirmInterval = 0.3f;  ///< seconds between two presses
    float triggerTime = 0.0f;      ///< game time of the last accepted press

    void Highlight();
    void TurnOffVibration();

    bool Press(engine::Transform* presser) override;
    bool AcceptsPresses() const override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tower
