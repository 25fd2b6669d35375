/*
 * Decides once per frame whether the hints should be up, and pins their panels to one fixed spot.
 * Presses arrive through HandEvents and are counted; LateUpdate combines that count with the game
 * state and the shown page to turn each hint on or off.
 */
#include "HeadsetHints.h"

#include "game/GameModel.h"
#include "game/MainMenuGameState.h"
#include "interaction/HandEvents.h"
#include "interaction/HintRender.h"
#include "localization/LocalizedString.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "ui/MenuBar.h"

namespace tower {

void HeadsetHints::Start() {
    HandEvents::Of(GetWorld()).onPress.Add(this, &HeadsetHints::OnPress);
    subscribed = true;
}

void HeadsetHints::OnDestroy() {
    // An object destroyed before its Start ran never subscribed, so there is nothing to remove.
    if (subscribed) HandEvents::Of(GetWorld()).onPress.Remove(this, &HeadsetHints::OnPress);
}

void HeadsetHints::OnPress(xr::Hand /*hand*/, const std::string& /*control*/) { ++presses; }

bool HeadsetHints::MenuHintUseful() const {
    // One press is enough to retire the hint for good, as the count is never reset.
    if (presses > 0) return false;
    const GameModel* model = GameModel::Instance(GetWorld());
    if (!model || !dynamic_cast<const MainMenuGameState*>(model->ActiveGameState())) return false;
    const MenuBar* bar = MenuBar::Instance(GetWorld());
    return bar && bar->ShownPanel() == "MainMenuPanel";
}

void HeadsetHints::Anchor(HintRender& hint) {
    // Made once, from the first hint that has a target; later hints share the same spot.
    if (!anchor && hint.target) {
        engine::GameObject* spot = GetWorld().CreateGameObject("HintAnchor");
        spot->GetTransform()->SetPosition(hint.target->Position() + HintOffset);
        anchor = spot->GetTransform();
    }
    if (!anchor || hint.target == anchor.Get()) return;
    hint.target = anchor.Get();
    // The anchor's position already includes HintOffset, so a further offset would shift the panel
    // twice.
    hint.endOffset = engine::Vector3::zero();
}

void HeadsetHints::LateUpdate() {
    const bool useful = MenuHintUseful();
    for (HintRender* hint : HintRender::All(GetWorld())) {
        Anchor(*hint);
        if (!useful) {
            if (hint->IsShown()) hint->TurnOff();
            continue;
        }
        // A hint already up is left alone, so Display is called only when it has to appear.
        if (hint->IsShown()) continue;
        // Its label keeps the key it was made with ("PressTrigger").
        using TelvarEngine::Localization::LocalizedString;
        const auto* label = hint->GetGameObject()->GetComponentInChildren<LocalizedString>(true);
        if (label && !label->key.empty()) hint->Display(label->key);
    }
}

}  // namespace tower
