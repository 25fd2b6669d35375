#pragma once
// The desktop's way to play: a left click on a block sends the wand's tip into it, as a hand
// would, and keeps it there while the button is held (or until the block is gone); on release
// the wand goes back to rest above the player's edge of the table. On the edit page the mouse
// carries a block (or the bear) instead: press on it, move it over the table or the tower, turn
// it a quarter with R, release to let it down.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Camera;
class Input;
class GameObject;
class World;
}  // namespace engine

namespace xr {
class ScriptedHeadset;
}

namespace tower {

class DesktopPointer final : public engine::Component {
public:
    /// Wand rest position, metres: in front of seat 0, above the table's edge.
    static constexpr engine::Vector3 RestPosition{0.15f, 1.1f, 0.05f};

    engine::Ref<engine::Camera> camera;
    xr::ScriptedHeadset* headset = nullptr;

    /// The block under a screen point (pixels, bottom-left origin), if any; with `orTarget` the
    /// bear counts too.
    static engine::GameObject* BlockAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen,
                                       bool orTarget = false);
    /// The piece being carried on the edit page.
    engine::GameObject* Carried() const { return carried.Get(); }
    /// The block the wand is sent into, while the button is held.
    engine::GameObject* Pointed() const { return pointed.Get(); }

    void Update() override;

private:
    void Rest();
    void Carry(const engine::Input& input);
    void Drop();
    engine::Ref<engine::GameObject> pointed;
    bool sent = false;
    engine::Ref<engine::GameObject> carried;
    float carriedYaw = 0.0f;  ///< degrees
};

}  // namespace tower
