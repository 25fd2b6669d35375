#pragma once
// A clickable panel: onClick runs when a press and release both land on it while interactable.

#include "Selectable.h"
#include "platform/engine/core/Event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    engine::Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
