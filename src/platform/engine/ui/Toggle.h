#pragma once
// An on/off switch: a click flips it; its graphic (e.g. a check mark) shows while on.

#include "Selectable.h"
#include "platform/engine/core/Event.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Enabled while on.
    Ref<UIElement> graphic;
    engine::Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    /// Sets the state without calling listeners.
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowGraphic();
    bool isOn = true;
};

}  // namespace engine
