#pragma once
// The desktop's way to play: a left click on a block sends the wand's tip into it, as a hand
// would, and keeps it there while the button is held (or until the block is gone); on release
// the wand goes back to rest above the player's edge of the table.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Camera;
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

    /// The block under a screen point (pixels, bottom-left origin), if any.
    static engine::GameObject* BlockAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen);
    /// The block the wand is sent into, while the button is held.
    engine::GameObject* Pointed() const { return pointed.Get(); }

    void Update() override;

private:
    void Rest();
    engine::Ref<engine::GameObject> pointed;
    bool sent = false;
};

}  // namespace tower
