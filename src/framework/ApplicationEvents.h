#pragma once
// The program's life as the framework sees it: quitting and being paused by the system.
// The shell hands over what really ends the program (SetQuitHandler) and reports pauses and
// the end of the run; framework facilities listen to the notifications.

#include <functional>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace TelvarEngine {

class ApplicationEvents final : public engine::WorldSystem {
public:
    /// The world's instance, added on first use.
    static ApplicationEvents& Of(engine::World& world);

    /// What ends the program (the shell's quit); without one, Quit only announces it.
    void SetQuitHandler(std::function<void()> handler) { quitHandler = std::move(handler); }
    /// Announces the end of the run (once), then asks the shell to stop.
    void Quit();
    /// The run ends without Quit (window closed): announces it once.
    void NotifyQuitting();
    bool IsQuitting() const { return quitting; }

    /// The system paused or resumed the program; repeated reports of the same state are ignored.
    void SetPaused(bool value);
    bool IsPaused() const { return paused; }

    engine::Event<>& OnQuitting() { return onQuitting; }
    engine::Event<>& OnPaused() { return onPaused; }
    engine::Event<>& OnResumed() { return onResumed; }

private:
    std::function<void()> quitHandler;
    engine::Event<> onQuitting;
    engine::Event<> onPaused;
    engine::Event<> onResumed;
    bool quitting = false;
    bool paused = false;
};

}  // namespace TelvarEngine
