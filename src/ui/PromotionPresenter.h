#pragma once
// A promotion's title and message on a menu panel.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "services/records/Promotion.h"

namespace engine {
class UIText;
}

namespace tower {

class PromotionPresenter final : public engine::Component {
public:
    engine::Ref<engine::UIText> title;    ///< the text on this object
    engine::Ref<engine::UIText> message;  ///< the text on the child "Message"
    int typeID = 0;                       ///< the promotion type to ask for

    /// None (null) and empty answers are ignored; else the first is shown.
    void OnGetPromotions(const std::vector<Promotion>* promotions);
    void OnGetPromotion(const Promotion* promotion);

    void Start() override;
};

}  // namespace tower
