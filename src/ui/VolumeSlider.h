#pragma once
// A volume between 0 and 1 on a track along the slider's local x, `length` long and centred on
// it. The knob is an axis drag that a hand grabs and slides; the desktop's mouse drags it with
// DragTo. The knob must stand at the track's left end when its drag starts (the builder puts it
// there); the slider then shows its value.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Transform;
class UIText;
}  // namespace engine

namespace tower {

class AxisDragInteractable;

class VolumeSlider final : public engine::Component {
public:
    float length = 0.4f;  ///< metres of travel
    engine::Ref<AxisDragInteractable> knob;
    /// A bar from the track's left end to the knob, scaled along x; optional.
    engine::Ref<engine::Transform> fill;
    /// Shows the value in per cent; optional.
    engine::Ref<engine::UIText> label;
    /// Raised with the new value whenever a hand or the mouse changes it.
    engine::Event<float> onValueChanged;

    float Value() const { return value; }
    /// Shows `v` (clamped to 0..1) without raising onValueChanged.
    void SetValueWithoutNotify(float v);
    /// The value of the track's point nearest `world`, as the mouse drags it.
    void DragTo(engine::Vector3 world);
    /// A hand holds the knob.
    bool IsHeld() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Set(float v, bool notify);
    void Show();
    float value = 0.0f;
    bool knobReady = false;
};

}  // namespace tower
