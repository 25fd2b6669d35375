/*
 * Polls the interactor that Awake finds on the same object and sends a weak vibration in each
 * Update while it holds something. isOn marks that vibration as running, so zero is sent once
 * after release and an idle hand leaves the controller's vibration to other callers.
 */
#include "ObjectHaptics.h"

#include "Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/xr/Headset.h"

namespace tower {

void ObjectHaptics::Awake() { grabber = GetComponent<Interactor>(); }

void ObjectHaptics::Update() {
    xr::Headset* headset = GetWorld().GetSystem<xr::Headset>();
    if (!headset || !grabber) return;
    if (grabber->interactedObject()) {
        headset->SetVibration(controller, {0.05f, 0.15f});
        isOn = true;
    } else if (isOn) {
        headset->SetVibration(controller, {0.0f, 0.0f});
        isOn = false;
    }
}

}  // namespace tower
