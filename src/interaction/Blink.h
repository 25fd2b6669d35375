#pragma once
// Fades a shared material's alpha down to about 0.3 and back up to 1, over and over; every
// object using the material blinks together.

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Color.h"

namespace engine {
class Material;
}

namespace tower {

class Blink : public engine::Component {
public:
    float speed = 0.1f;  ///< alpha per second
    engine::Color color = engine::Color::white();

    void Enable(bool on);
    bool IsEnabled() const { return isEnabled; }

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material;
    bool isArrived = false;
    bool isEnabled = false;
};

}  // namespace tower
