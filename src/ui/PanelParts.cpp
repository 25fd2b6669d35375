/*
 * Lets a presenter act on its whole panel without knowing how deep inside it sits. PanelOf climbs
 * the hierarchy to the canvas, and both removal and sound playback go through it. The text helpers
 * work on a panel passed in and tolerate absent elements.
 */
#include "PanelParts.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

engine::GameObject& PanelOf(const engine::Component& presenter) {
    // The search starts at the presenter's own object, so a presenter placed on the canvas root
    // finds itself.
    for (engine::Transform* t = presenter.GetTransform(); t; t = t->Parent()) {
        if (t->GetGameObject()->GetComponent<engine::Canvas>()) return *t->GetGameObject();
    }
    return *presenter.GetGameObject();
}

void RemovePanelAfter(const engine::Component& presenter, float seconds) {
    presenter.GetWorld().Destroy(&PanelOf(presenter), seconds);
}

void PlayAtPanel(const engine::Component& presenter, const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    engine::AudioSource::PlayClipAtPoint(presenter.GetWorld(), clip, PanelOf(presenter).GetTransform()->Position());
}

bool SetPanelText(engine::GameObject& panel, const std::string& child, const std::string& text) {
    engine::Transform* t = panel.GetTransform()->Find(child);
    // A missing child and a child without a UIText both end as null, so callers get one failure
    // result for either.
    engine::UIText* element = t ? t->GetGameObject()->GetComponent<engine::UIText>() : nullptr;
    if (!element) return false;
    element->text = text;
    return true;
}

std::string PanelText(const engine::GameObject& panel, const std::string& child) {
    const engine::Transform* t = panel.GetTransform()->Find(child);
    const engine::UIText* element = t ? t->GetGameObject()->GetComponent<engine::UIText>() : nullptr;
    return element ? element->text : std::string();
}

}  // namespace tower
