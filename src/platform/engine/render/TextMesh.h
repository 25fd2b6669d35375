#pragma once
// Text in the 3D scene, in the object's local xy plane, readable from its -z side.

#include <string>

#include "../math/Color.h"
#include "TextLayout.h"
#include "WorldDrawable.h"

namespace engine {

class TextMesh : public WorldDrawable {
public:
    TextMesh() = default;
    explicit TextMesh(std::string text) : text(std::move(text)) {}

    void Draw(DrawList& list, const Camera& camera) override;

    std::string text;
    float characterSize = 0.1f;  ///< font size, metres
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    float fitWidth = 0.0f;  ///< metres: a longer text is drawn smaller to fit; 0 never shrinks
};

}  // namespace engine
