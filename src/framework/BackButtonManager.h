#pragma once
// Turns the back key (Escape) into an action, counting presses in windows of `resetInterval`
// seconds so that an action can ask for a second press ("press again to quit").

#include <functional>
#include <string>
#include <string_view>

#include "DesignPatterns/Singleton.h"

namespace TelvarEngine {

class BackButtonManager final : public DesignPatterns::Singleton<BackButtonManager> {
public:
    static constexpr std::string_view TypeName = "TelvarEngine.BackButtonManager";
    static constexpr std::string_view PressAgainToQuit = "Press again to Quit !";

    using ActionType = std::function<void()>;

    int backClickCount = 0;
    float resetInterval = 5.0f;  ///< seconds
    double time = 0.0;           ///< game time of the next count reset

    static int GetClickCount(engine::World& world);
    static void SetAction(engine::World& world, ActionType action);
    /// Below two presses a toast asks for another; the second press quits. `message` is unused.
    static void SetActionExit(engine::World& world, std::string_view message);
    /// Below two presses `message` shows as a toast; the second press loads `level`.
    static void SetActionLoadLevel(engine::World& world, std::string level, std::string message);

    const ActionType& Action() const { return action; }

    void Awake() override;
    void Update() override;

private:
    void RestartWindow();

    ActionType action;
};

}  // namespace TelvarEngine
