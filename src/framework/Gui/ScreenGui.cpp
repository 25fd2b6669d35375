/*
 * Turns pixel rectangles into quads and text in world space, on a plane facing the camera, and
 * adds them to the draw list. The constructor fixes the picture size and the plane's half extents,
 * while ToWorld reads the camera's pose at each call, so a changed field of view or resolution
 * needs a new ScreenGui. The list and camera are held by reference and must outlive it.
 */
#include "ScreenGui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Transform.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/DrawList.h"

namespace TelvarEngine {

namespace {

/// Where text anchored by `anchor` sits in the rectangle (top-left origin pixels).
engine::Vector2 AnchorPoint(const GuiRect& r, engine::TextAnchor anchor) {
    // Relies on anchor values running row by row from 0: 5 gives column 2 and row 1, the right
    // edge at mid height.
    const int index = static_cast<int>(anchor);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    return {r.x + r.width * 0.5f * static_cast<float>(column), r.y + r.height * 0.5f * static_cast<float>(row)};
}

}  // namespace

ScreenGui::ScreenGui(engine::DrawList& list_, const engine::Camera& camera_)
    : list(list_),
      camera(camera_),
      width(std::max(1, camera_.PixelWidth())),
      height(std::max(1, camera_.PixelHeight())),
      distance(camera_.nearClipPlane * 1.5f) {
    // Half the view's height at this distance; for a 90 degree field of view it equals the
    // distance itself.
    halfHeight = distance * std::tan(camera.VerticalFieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(height);
}

engine::Vector3 ScreenGui::ToWorld(float x, float y) const {
    const engine::Transform* t = camera.GetTransform();
    // Maps pixels to -1..1: x = 600 of 800 gives 0.5. The y term is flipped because pixels run
    // down while Up() points up.
    const float ndcX = 2.0f * x / static_cast<float>(width) - 1.0f;
    const float ndcY = 1.0f - 2.0f * y / static_cast<float>(height);
    return t->Position() + t->Right() * (ndcX * halfWidth) + t->Up() * (ndcY * halfHeight) + t->Forward() * distance;
}

engine::Vector2 ScreenGui::CalcSize(const BoxStyle& style, std::string_view text) const {
    if (!list.Atlas()) return {0, 0};
    return style.CalcSize(*list.Atlas(), text);
}

void ScreenGui::FillRect(const GuiRect& r, engine::Color color) const {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const engine::Vector3 corners[4] = {ToWorld(r.x, r.y + r.height), ToWorld(r.x + r.width, r.y + r.height),
                                        ToWorld(r.x + r.width, r.y), ToWorld(r.x, r.y)};
    list.AddQuad(corners, color);
}

void ScreenGui::DrawBox(const GuiRect& rect, std::string_view text, const BoxStyle& style) const {
    const RectOffset& b = style.border;
    const auto outline = [](int border) { return static_cast<float>(border) / 3.0f; };
    FillRect(rect, style.frame);
    // Default borders of 6 give outlines of 2, so a box 100 wide gets a background 96 wide; at 4
    // or less FillRect skips it and only the frame shows.
    FillRect({rect.x + outline(b.left), rect.y + outline(b.top), rect.width - outline(b.left) - outline(b.right),
              rect.height - outline(b.top) - outline(b.bottom)},
             style.background);
    if (text.empty() || !list.Atlas()) return;

    const RectOffset& p = style.padding;
    const GuiRect content{rect.x + static_cast<float>(p.left), rect.y + static_cast<float>(p.top),
                          rect.width - static_cast<float>(p.left + p.right),
                          rect.height - static_cast<float>(p.top + p.bottom)};
    const engine::Vector2 anchor = AnchorPoint(content, style.alignment);
    // Scales the text so that one layout unit covers one screen pixel, whatever the plane's
    // distance.
    const float pixel = 2.0f * halfHeight / static_cast<float>(height);  // metres per screen pixel
    const engine::Matrix4x4 model = engine::Matrix4x4::TRS(ToWorld(anchor.x, anchor.y), camera.GetTransform()->Rotation(),
                                                           {pixel, pixel, pixel});
    engine::TextStyle textStyle;
    textStyle.size = static_cast<float>(style.fontSize);
    textStyle.color = style.textColor;
    textStyle.anchor = style.alignment;
    list.AddText(model, text, textStyle);
}

}  // namespace TelvarEngine
