/*
 * Counts Escape presses and runs one stored action per press, after raising the count so that the
 * action can read it. The static setters replace the action on the world's single manager, reached
 * through Instance.
 */
#include "BackButtonManager.h"

#include <utility>

#include "ApplicationEvents.h"
#include "Telvar.h"
#include "Toast.h"
#include "platform/engine/input/Input.h"

namespace TelvarEngine {

void BackButtonManager::Awake() {
    Singleton::Awake();
    // A duplicate is already being destroyed and must not set itself up.
    if (IsDuplicate()) return;
    Instance(GetWorld());  // a manager placed in a scene is the one, kept across loads
    RestartWindow();
}

void BackButtonManager::RestartWindow() { time = GetTime().time + resetInterval; }

void BackButtonManager::Update() {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (input && input->GetKeyDown(engine::KeyCode::Escape)) {
        ++backClickCount;
        if (action) action();
    }
    // The window counts from the last reset, not from the last press.
    if (GetTime().time > time) {
        // With 5 seconds from time 10, a press at 14 counts 1, the count clears after 15, and a
        // press at 16 counts 1 again.
        backClickCount = 0;
        RestartWindow();
    }
}

int BackButtonManager::GetClickCount(engine::World& world) { return Instance(world)->backClickCount; }

void BackButtonManager::SetAction(engine::World& world, ActionType action) {
    Instance(world)->action = std::move(action);
}

void BackButtonManager::SetActionExit(engine::World& world, std::string_view /*message*/) {
    BackButtonManager* manager = Instance(world);
    manager->action = [&world, manager] {
        if (manager->backClickCount < 2) {
            Toast::MakeText(world, std::string(PressAgainToQuit), Toast::LENGHT_SHORT, Toast::Position::BottomCenter);
        } else {
            ApplicationEvents::Of(world).Quit();
        }
    };
    // The new action gets a full window, but the count is kept.
    manager->RestartWindow();
}

void BackButtonManager::SetActionLoadLevel(engine::World& world, std::string level, std::string message) {
    BackButtonManager* manager = Instance(world);
    manager->action = [&world, manager, level = std::move(level), message = std::move(message)] {
        if (manager->backClickCount < 2) {
            Toast::MakeText(world, message, Toast::LENGHT_SHORT, Toast::Position::BottomCenter);
            return;
        }
        // The manager survives the load, so the count is cleared to make the next level start from
        // its first press.
        manager->backClickCount = 0;
        manager->RestartWindow();
        Toast::Dispose(world);
        Telvar::LoadLevelAfterDelay(world, level, 0.0f);
    };
}

}  // namespace TelvarEngine
