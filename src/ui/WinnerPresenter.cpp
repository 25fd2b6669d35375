/*
 * Fills the message field if one is set, starts the sound, then schedules the panel's removal;
 * zero still schedules it.
 */
#include "WinnerPresenter.h"

#include "PanelParts.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void WinnerPresenter::UpdateWinner(const std::string& message, float selfDestroyTime) {
    if (_winnerField) _winnerField->text = message;
    PlayAtPanel(*this, audioClip);
    if (selfDestroyTime >= 0.0f) RemovePanelAfter(*this, selfDestroyTime);
}

}  // namespace tower
