#pragma once
// The desktop editor's mouse: a left click presses the UI button, the touch button and removes
// the block under the pointer (each cast on its own); a right click removes a block within 10 m.

#include <functional>
#include <optional>

#include "InteractorEvent.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {
class GameObject;
struct Ray;
}  // namespace engine

namespace tower {

class EditorSimulator : public engine::Component {
public:
    using MouseEvent = engine::Event<>;
    static constexpr float LeftReach = 100.0f;  ///< metres
    static constexpr float RightReach = 10.0f;  ///< metres

    MouseEvent leftMouseDown;
    MouseEvent rightMouseDown;
    /// Takes the block out of the tower; the scene's BlockRemoval (the game controller's) unless replaced.
    std::function<void(engine::GameObject*)> removeBlock;

    void Awake() override;
    void Update() override;

private:
    std::optional<engine::RaycastHit> Cast(const engine::Ray& ray, float distance, const char* layer) const;

    engine::RaycastHit hit;
};

}  // namespace tower
