#include "VolumeSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "interaction/AxisDragInteractable.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void VolumeSlider::Start() {
    if (!knob) return;
    knob->OnDragDistance.Add(this, "OnDragDistance", [this](float distance) {
        if (length > 0.0f) Set(distance / length, true);
    });
}

void VolumeSlider::OnDestroy() {
    if (knob) knob->OnDragDistance.RemoveAll(this);
}

bool VolumeSlider::IsHeld() const { return knob && knob->isSelected; }

void VolumeSlider::SetValueWithoutNotify(float v) { Set(v, false); }

void VolumeSlider::DragTo(engine::Vector3 world) {
    if (length <= 0.0f) return;
    const float x = GetTransform()->InverseTransformPoint(world).x;
    Set(x / length + 0.5f, true);
}

void VolumeSlider::Set(float v, bool notify) {
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    const bool changed = std::abs(clamped - value) > 1e-6f;
    value = clamped;
    // While a hand holds the knob the drag moves it; otherwise the value places it.
    if (!IsHeld()) Show();
    if (label) label->text = std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%";
    if (fill) {
        fill->SetLocalPosition({-length * 0.5f + value * length * 0.5f, 0.0f, fill->LocalPosition().z});
        const engine::Vector3 scale = fill->LocalScale();
        fill->SetLocalScale({std::max(value * length, 0.001f), scale.y, scale.z});
    }
    if (changed && notify) onValueChanged.Invoke(value);
}

void VolumeSlider::Show() {
    // Not before the knob's drag has taken the track's left end as its start.
    if (!knob || !knobReady) return;
    engine::Transform* t = knob->GetTransform();
    const engine::Vector3 at = t->LocalPosition();
    t->SetLocalPosition({-length * 0.5f + value * length, at.y, at.z});
}

void VolumeSlider::Update() {
    // Every component has started by the first update: the drag holds its end points.
    knobReady = true;
    // The knob goes back to the value's place once a hand lets go of it.
    if (!IsHeld()) Show();
}

}  // namespace tower
