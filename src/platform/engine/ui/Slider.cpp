/*
 * Maps a pointer ray to a value along the track and the value back to the fill and handle. Press
 * and drag go through SetFromRay to SetValue, which clamps, redraws and notifies only on a change.
 */
#include "Slider.h"

#include <cmath>

#include "../core/GameObject.h"

namespace engine {

void Slider::Awake() {
    Selectable::Awake();
    value = Clamp(value);
    UpdateVisuals();
}

// The bounds are ordered first, so a reversed range such as 10 to 0 clamps too.
float Slider::Clamp(float v) const {
    v = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const { return maxValue != minValue ? (value - minValue) / (maxValue - minValue) : 0.0f; }

void Slider::SetValue(float v) {
    const float clamped = Clamp(v);
    if (clamped == value) return;
    value = clamped;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

// PlanePoint ignores the rectangle's edges, so a drag past an end stays pinned there. On a track
// from -50 to 50, x = 25 gives t = 0.75, or 7.5 in a range of 0 to 10.
void Slider::SetFromRay(const Ray& ray) {
    const UIElement* track = GetComponent<UIElement>();
    Vector2 local;
    if (!track || !Interactable() || !track->PlanePoint(ray, local)) return;
    const float lo = track->LocalMin().x, hi = track->LocalMax().x;
    const float t = hi > lo ? Mathf::Clamp01((local.x - lo) / (hi - lo)) : 0.0f;
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    SetFromRay(data.ray);
}

void Slider::OnDrag(const PointerEventData& data) { SetFromRay(data.ray); }

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (UIImage* fill = fillImage.Get()) {
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Horizontal;
        fill->SetFillAmount(t);
    }
    Transform* h = handle.Get();
    const UIElement* track = GetComponent<UIElement>();
    if (h && track) {
        // Working in the track's local space moves the handle along x only and keeps its y and z
        // offsets.
        Vector3 local = GetTransform()->InverseTransformPoint(h->Position());
        local.x = Mathf::LerpUnclamped(track->LocalMin().x, track->LocalMax().x, t);
        h->SetPosition(GetTransform()->TransformPoint(local));
    }
}

}  // namespace engine
