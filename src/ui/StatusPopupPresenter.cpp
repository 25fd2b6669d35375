/*
 * Both the message and the label may be absent: the text then stays, but removal is still
 * requested.
 */
#include "StatusPopupPresenter.h"

#include "PanelParts.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void StatusPopupPresenter::UpdateMessage(const std::optional<std::string>& message, float selfDestroyTime) {
    if (message && _message) _message->text = *message;
    RemovePanelAfter(*this, selfDestroyTime);
}

}  // namespace tower
