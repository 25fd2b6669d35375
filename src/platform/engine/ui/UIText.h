#pragma once
// A text label on a canvas, aligned inside its rectangle, wrapped to its width when asked.

#include <string>

#include "../render/TextLayout.h"
#include "UIElement.h"

namespace engine {

class UIText : public UIElement {
public:
    UIText() { raycastTarget = false; size = {160, 30}; }
    explicit UIText(std::string text) : UIText() { this->text = std::move(text); }

    std::string text;
    float fontSize = 14.0f;  ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    /// A line wider than the rectangle is drawn smaller to fit, never wrapped (names, numbers).
    bool shrinkToFit = false;
    float lineSpacing = 1.0f;

    void DrawElement(DrawList& list) override;
    /// Size of the text as last drawn (canvas units).
    Vector2 PreferredSize() const { return preferredSize; }

private:
    Vector2 preferredSize;
};

}  // namespace engine
