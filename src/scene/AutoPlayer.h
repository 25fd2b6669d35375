#pragma once
// The bot behind --autoplay: once the level list is in, selects `count` levels and starts a game
// (or joins a random room), and on its own turns clicks a block with the mouse, through the same
// pointer a person uses. With quitAfterMatch it asks the game to quit once the match is over and
// the statistics have gone out.

#include <random>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class ScriptedInput;
}  // namespace engine

namespace tower {

class TraceRecorder;

class AutoPlayer final : public engine::Component {
public:
    int count = 5;
    bool join = false;
    bool quitAfterMatch = false;
    /// Real seconds to wait for the level list before giving up.
    float patience = 60.0f;
    /// Seconds before each click of the bot's own turn.
    float thinkTime = 0.6f;
    engine::ScriptedInput* script = nullptr;
    engine::Ref<engine::Camera> camera;
    engine::Ref<TraceRecorder> trace;

    /// 0 after a finished match, 2 when the bot gave up.
    int ExitCode() const { return exitCode; }

    void Update() override;

private:
    void TryStart();
    void TryMove();
    void TryQuit();
    /// A block whose removal is unlikely to topple the target and that the camera sees.
    engine::GameObject* ChooseBlock();
    void Quit(int code, const std::string& why);

    std::mt19937 random{std::random_device{}()};
    bool started = false;
    bool quitting = false;
    double waitingSince = -1.0;  ///< steady clock seconds
    double nextMoveAt = 0.0;
    double finishedAt = -1.0;  ///< steady clock seconds
    int exitCode = 0;
};

}  // namespace tower
