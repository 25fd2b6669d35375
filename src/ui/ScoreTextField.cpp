/*
 * Writes a score in the colour and format of its sign and turns the text by the main camera's
 * rotation. The turn happens only in SetValue, while Update lifts the object each frame.
 */
#include "ScoreTextField.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/TextMesh.h"
#include "platform/engine/text/Formatter.h"

namespace tower {

void ScoreTextField::SetValue(int value) {
    // Zero counts as positive: 0 gives "+0", while -5 brings its own minus sign.
    const ScoreFormat& chosen = value < 0 ? negativeScore : positiveScore;
    if (_textField) {
        _textField->color = chosen.color;
        _textField->text = engine::Format(chosen.format, value);
    }
    if (const engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        _newRotation = camera->GetTransform()->Rotation();
        _newRotation.z = GetTransform()->Rotation().z;
        GetTransform()->SetRotation(_newRotation);
    }
}

void ScoreTextField::Update() {
    _newPosition.y = GetTime().deltaTime;
    GetTransform()->SetPosition(GetTransform()->Position() + _newPosition);
}

}  // namespace tower
