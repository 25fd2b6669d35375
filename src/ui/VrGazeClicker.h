#pragma once
// Dwell selection with the UI pointer: resting on the target for activationTime, or clicking
// it, raises onAction once; looking again needs leaving and re-entering.

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/PointerHandlers.h"
#include "platform/engine/core/Event.h"

namespace tower {

class VrGazeClicker final : public engine::Component,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler,
                            public engine::IPointerClickHandler {
public:
    float activationTime = 3.0f;  ///< seconds
    engine::Event<> onAction;
    float timer = -1.0f;  ///< seconds looked at; -1 idle

    void ExecuteAction();

    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;
    void Update() override;
};

}  // namespace tower
