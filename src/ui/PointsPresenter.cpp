/*
 * Shows a won number, plays its sound and schedules the panel's removal, while Update floats the
 * text upwards from its starting height.
 */
#include "PointsPresenter.h"

#include <string>

#include "PanelParts.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

void PointsPresenter::ShowNumber(int number, float selfDestroyTime) {
    if (auto* text = GetComponent<engine::UIText>()) text->text = "+" + std::to_string(number);
    PlayAtPanel(*this, pointsSound);
    RemovePanelAfter(*this, selfDestroyTime);
}

void PointsPresenter::Start() {
    pos = GetTransform()->LocalPosition();
    speed = 100.0f;
}

void PointsPresenter::Update() {
    // Only the height carries over; x and z are forced to 0. A frame of 0.02 s adds 2 units.
    pos = {0.0f, pos.y + GetTime().deltaTime * speed, 0.0f};
    GetTransform()->SetLocalPosition(pos);
}

}  // namespace tower
