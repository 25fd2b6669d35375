#pragma once
// The edit page's workbench beside the tower: a block rack and a bear stand that hand out pieces,
// a tray for spares and the play area the pieces are kept in. Every piece a dispenser hands out
// is a grab interactable (hover outline, grab with a pulse, carry, throw, set down) and returns
// to its dispenser when it falls to the floor. Pieces still in a dispenser or lying in the tray
// are spares: on the spare layer, so neither the level's layout nor its picture holds them.

#include <string_view>

#include "platform/engine/math/Vector3.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace tower {

class EditMode;
class Spawner;

namespace Workbench {

/// Layer of spare pieces: neither the recorder nor the level camera takes it.
inline constexpr std::string_view SpareLayer = "Grabbable";
/// Where the tray's middle stands on the table, metres.
inline constexpr engine::Vector3 TrayPosition{-0.3f, 0.8f, 0.5f};
inline constexpr engine::Vector3 TraySize{0.22f, 0.06f, 0.16f};  ///< inside, metres
/// The play area round seat 0 (tracking space), metres.
inline constexpr float PlayAreaHalfWidth = 1.0f;
inline constexpr float PlayAreaNear = -0.6f;
inline constexpr float PlayAreaFar = 1.6f;

/// The dispensers' looks, the tray, the play area and the drop effects; dresses every piece the
/// edit mode's dispensers hand out.
void Build(engine::World& world, EditMode& mode);
/// Makes a piece a spare (or a piece of the tower again).
void MarkSpare(engine::GameObject& piece, bool spare);
bool IsSpare(const engine::GameObject& piece);

}  // namespace Workbench

}  // namespace tower
