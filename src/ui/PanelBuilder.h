#pragma once
// Building blocks of the panel templates: world-space canvases in millimetre units, framed
// backgrounds, plain and localized labels.

#include <string>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/render/TextLayout.h"

namespace engine {
class GameObject;
class UIText;
}  // namespace engine

namespace tower::panels {

inline constexpr float CanvasScale = 0.001f;  ///< metres per canvas unit
inline const engine::Color Backdrop{0.07f, 0.09f, 0.14f, 0.88f};
/// The boards that stand in front of the tower (the round's score, the match's result): nothing
/// behind them (the last hit's sparks, the floor) shows through.
inline const engine::Color SolidBackdrop{0.07f, 0.09f, 0.14f, 1.0f};
inline const engine::Color Accent{1.0f, 0.78f, 0.25f, 1.0f};
inline const engine::Color Ink{0.95f, 0.96f, 0.98f, 1.0f};
inline const engine::Color Muted{0.7f, 0.75f, 0.82f, 1.0f};

/// Makes `root` a canvas: one unit is a millimetre.
void MakeCanvas(engine::GameObject& root);
/// A child at `position` (canvas units) turned by `yaw` degrees, with a backdrop of `size`.
engine::GameObject& Frame(engine::GameObject& parent, const std::string& name, engine::Vector3 position, float yaw,
                          engine::Vector2 size, engine::Color color = Backdrop);
/// A text element at `position` (canvas units, relative to its parent).
engine::UIText& Label(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                      engine::Vector2 size, float fontSize, engine::TextAnchor alignment, engine::Color color = Ink,
                      const std::string& text = "");
/// A label that shows the localized text of `key` and follows language changes.
engine::UIText& LocalizedLabel(engine::GameObject& parent, const std::string& name, const std::string& key,
                               engine::Vector2 position, engine::Vector2 size, float fontSize,
                               engine::TextAnchor alignment, engine::Color color = Ink);

}  // namespace tower::panels
