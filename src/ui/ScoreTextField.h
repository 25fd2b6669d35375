#pragma once
// A floating score number in the world that faces the camera and rises a metre a second.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class TextMesh;
}

namespace tower {

class ScoreTextField final : public engine::Component {
public:
    struct ScoreFormat {
        engine::Color color = engine::Color::white();
        std::string format = "{0}";  ///< "{0}" is the value
    };

    engine::Ref<engine::TextMesh> _textField;
    ScoreFormat positiveScore{engine::Color{0.2f, 0.9f, 0.3f, 1.0f}, "+{0}"};
    ScoreFormat negativeScore{engine::Color{0.95f, 0.25f, 0.2f, 1.0f}, "{0}"};
    engine::Vector3 _newPosition;  ///< metres; y is set to the frame time
    engine::Quaternion _newRotation;

    void SetValue(int value);

    void Update() override;
};

}  // namespace tower
