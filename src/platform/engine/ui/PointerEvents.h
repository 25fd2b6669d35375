#pragma once
// Turns a pointer ray into enter, exit, down, up, click and drag calls on the components of
// what it points at. Each frame's ray comes from, in order: SetPointer (fed this frame), the
// ray source (e.g. a headset controller), or the mouse through the main camera.
//
// Canvas elements are hit-tested here; other things (physics colliders) join through
// AddRaycaster. Events go to every enabled component implementing the handler interface on
// the first object, from the hit object up its parents, that has one; enter and exit go to
// each object entered or left along the hierarchy, deepest first.

#include <functional>
#include <optional>
#include <vector>

#include "../core/Ref.h"
#include "../core/WorldSystem.h"
#include "../math/Ray.h"
#include "PointerHandlers.h"

namespace engine {

class GameObject;

struct PointerHit {
    GameObject* object = nullptr;
    float distance = 0.0f;  ///< metres
    Vector3 point;
};

struct PointerState {
    Ray ray;
    bool pressed = false;
};

class PointerEvents final : public WorldSystem {
public:
    using Raycaster = std::function<std::optional<PointerHit>(const Ray&)>;
    using RaySource = std::function<std::optional<PointerState>(World&)>;

    /// This frame's pointer; wins over the ray source and the mouse for the next dispatch.
    void SetPointer(const Ray& ray, bool pressed);
    /// Asked each frame when nothing was fed; an empty answer falls back to the mouse.
    void SetRaySource(RaySource source) { raySource = std::move(source); }
    bool useMouse = true;
    float maxDistance = 1000.0f;  ///< metres

    void AddRaycaster(Raycaster raycaster) { raycasters.push_back(std::move(raycaster)); }

    /// The nearest canvas element or raycaster hit along the ray.
    std::optional<PointerHit> Raycast(World& world, const Ray& ray) const;
    GameObject* Hovered() const { return hovered.empty() ? nullptr : hovered.front().Get(); }
    GameObject* Pressed() const { return pressTarget.Get(); }

    void Dispatch(World& world) override;

private:
    std::optional<PointerState> CurrentState(World& world);

    std::optional<PointerState> fed;
    RaySource raySource;
    std::vector<Raycaster> raycasters;
    std::vector<Ref<GameObject>> hovered;  // hit object first, then its ancestors
    Ref<GameObject> pressTarget;
    Ref<GameObject> dragTarget;
    bool wasPressed = false;
};

}  // namespace engine
