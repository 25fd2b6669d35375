/*
 * Keeps the quitting and paused flags and invokes a notification only when its flag changes.
 */
#include "ApplicationEvents.h"

#include "platform/engine/core/World.h"

namespace TelvarEngine {

ApplicationEvents& ApplicationEvents::Of(engine::World& world) { return *world.GetOrAddSystem<ApplicationEvents>(); }

void ApplicationEvents::Quit() {
    NotifyQuitting();
    if (quitHandler) quitHandler();
}

void ApplicationEvents::NotifyQuitting() {
    if (quitting) return;
    // Set before the listeners run, so one that calls back in does not announce twice.
    quitting = true;
    onQuitting.Invoke();
}

void ApplicationEvents::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    (paused ? onPaused : onResumed).Invoke();
}

}  // namespace TelvarEngine
