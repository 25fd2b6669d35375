/*
 * Fills each popup line that has both a new text and a field, then schedules the removal whichever
 * lines were given.
 */
#include "GamePopupPresenter.h"

#include "PanelParts.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void GamePopupPresenter::UpdateMessage(const std::optional<std::string>& message,
                                       const std::optional<std::string>& subMessage, float selfDestroyTime) {
    if (message && _message) _message->text = *message;
    if (subMessage && _subMessage) _subMessage->text = *subMessage;
    RemovePanelAfter(*this, selfDestroyTime);
}

}  // namespace tower
