#pragma once
// Common part of buttons, toggles and sliders: interactable flag and colour feedback on the
// target graphic for hover, press and disabled.

#include "../core/Ref.h"
#include "../math/Color.h"
#include "PointerHandlers.h"
#include "UIElement.h"

namespace engine {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    /// Tinted on hover and press; defaults to the UI element on the same object.
    Ref<UIElement> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool IsHovered() const { return hovered; }
    bool IsPressed() const { return pressed; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void UpdateTint();

private:
    bool interactable = true;
    bool hovered = false;
    bool pressed = false;
};

}  // namespace engine
