#pragma once
// Draws boxes and text at screen pixels on top of a camera's view: the rectangles are placed on
// a plane just past the camera's near plane, where one pixel of the screen is one pixel of the
// rectangle. Rectangles are measured from the top-left corner of the camera's picture, y down.

#include <string_view>

#include "BoxStyle.h"
#include "GuiRect.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Camera;
class DrawList;
}  // namespace engine

namespace TelvarEngine {

class ScreenGui {
public:
    ScreenGui(engine::DrawList& list, const engine::Camera& camera);

    int ScreenWidth() const { return width; }
    int ScreenHeight() const { return height; }
    /// The world point seen at a screen pixel (top-left origin) on the overlay plane.
    engine::Vector3 ToWorld(float x, float y) const;
    /// The box's size for `text` in `style` (pixels); zero without a glyph atlas.
    engine::Vector2 CalcSize(const BoxStyle& style, std::string_view text) const;
    /// The frame, the background and the text, aligned inside the padding.
    void DrawBox(const GuiRect& rect, std::string_view text, const BoxStyle& style) const;

private:
    void FillRect(const GuiRect& rect, engine::Color color) const;

    engine::DrawList& list;
    const engine::Camera& camera;
    int width = 1;
    int height = 1;
    float distance = 0.0f;    ///< metres in front of the camera
    float halfHeight = 0.0f;  ///< metres, at that distance
    float halfWidth = 0.0f;
};

}  // namespace TelvarEngine
