#pragma once
// A screen rectangle in pixels, from the top-left corner of the screen, y down.

namespace TelvarEngine {

struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const GuiRect&) const = default;
};

}  // namespace TelvarEngine
