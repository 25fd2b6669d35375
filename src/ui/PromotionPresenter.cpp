/*
 * Copies the first promotion of an answer into two text fields looked up in Start. A field that is
 * not there is skipped, so a panel may show only one of them.
 */
#include "PromotionPresenter.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void PromotionPresenter::Start() {
    title = GetComponent<engine::UIText>();
    const engine::Transform* child = GetTransform()->Find("Message");
    // Without a "Message" child the field stays null and only the title is written.
    message = child ? child->GetGameObject()->GetComponent<engine::UIText>() : nullptr;
}

void PromotionPresenter::OnGetPromotions(const std::vector<Promotion>* promotions) {
    if (promotions && !promotions->empty()) OnGetPromotion(&promotions->front());
}

void PromotionPresenter::OnGetPromotion(const Promotion* promotion) {
    if (!promotion) return;
    if (title) title->text = promotion->title;
    if (message) message->text = promotion->message;
}

}  // namespace tower
