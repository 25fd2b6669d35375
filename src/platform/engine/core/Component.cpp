/*
 * Forwards a component's lookups to its game object and its routines to the world. The forwards
 * dereference gameObject without a check, so the component must already be attached to an object.
 * SetEnabled is where state changes: it pairs OnEnable with OnDisable through enableDelivered.
 */
#include "Component.h"

#include "GameObject.h"
#include "World.h"

namespace engine {

Transform* Component::GetTransform() const { return gameObject->GetTransform(); }
World& Component::GetWorld() const { return gameObject->GetWorld(); }
const Time& Component::GetTime() const { return gameObject->GetWorld().GetTime(); }
const std::string& Component::Name() const { return gameObject->Name(); }
const std::string& Component::Tag() const { return gameObject->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyPending && gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    // Stored even when no hook may run yet: before Awake, World::Awaken reads the flag later and
    // sends OnEnable itself.
    enabled = value;
    // An object on its way out has had its OnDisable: nothing of it is enabled again (a hook that
    // switches a sibling on during the object's OnDestroy would otherwise register it anew).
    if (!awakeCalled || destroyPending || gameObject->IsDestroyPending()) return;
    if (value && !enableDelivered && gameObject->ActiveInHierarchy()) {
        // Set before the hook, so an OnEnable that calls SetEnabled(false) finds it true and gets
        // its OnDisable.
        enableDelivered = true;
        OnEnable();
    } else if (!value && enableDelivered) {
        enableDelivered = false;
        OnDisable();
    }
}

// The component goes along as owner. Disabling it leaves the routine running, since the world
// checks only whether the owner's token has expired.
RoutineHandle Component::After(float seconds, std::function<void()> action) {
    return GetWorld().After(this, seconds, std::move(action));
}
RoutineHandle Component::AfterRealTime(float seconds, std::function<void()> action) {
    return GetWorld().AfterRealTime(this, seconds, std::move(action));
}
RoutineHandle Component::When(std::function<bool()> predicate, std::function<void()> action) {
    return GetWorld().When(this, std::move(predicate), std::move(action));
}
RoutineHandle Component::EveryFrame(std::function<void()> action) {
    return GetWorld().EveryFrame(this, std::move(action));
}
RoutineHandle Component::AfterFixedStep(std::function<void()> action) {
    return GetWorld().AfterFixedStep(this, std::move(action));
}

}  // namespace engine
