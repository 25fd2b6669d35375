#pragma once
// A clickable panel: onClick runs when a press and release both land on it while interactable.

#include "Selectable.h"
#include "UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
