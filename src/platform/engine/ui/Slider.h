#pragma once
// A value between minValue and maxValue set by pressing or dragging along the track, which is
// the UI element on the same object (left to right). The fill image's fillAmount and the
// handle's position follow the value.

#include "../core/Transform.h"
#include "Selectable.h"
#include "platform/engine/core/Event.h"
#include "UIImage.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<UIImage> fillImage;
    Ref<Transform> handle;
    engine::Event<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;

    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    float Clamp(float v) const;
    void SetFromRay(const Ray& ray);
    void UpdateVisuals();
    float value = 0.0f;
};

}  // namespace engine
