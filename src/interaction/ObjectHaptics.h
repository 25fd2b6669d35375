#pragma once
// Vibrates a controller gently for as long as its interactor holds something.

#include "platform/engine/core/Component.h"
#include "platform/xr/Controller.h"

namespace tower {

class Interactor;

class ObjectHaptics : public engine::Component {
public:
    xr::Hand controller = xr::Hand::Right;

    bool IsOn() const { return isOn; }

    void Awake() override;
    void Update() override;

private:
    Interactor* grabber = nullptr;
    bool isOn = false;
};

}  // namespace tower
