#pragma once
// The bot behind --autoplay: once the level list is in, selects `count` levels and starts a game
// (or joins a random room), and on its own turns clicks a block with the mouse, through the same
// pointer a person uses. In the simulated headset it does all of it with the right hand instead:
// the fingertip pokes New Match, the level slots (paging on when a page runs out) and Start, and
// the wand touches a block on its turns. With quitAfterMatch it asks the game to quit once the
// match is over and the statistics have gone out; without, the hand pokes Play again.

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

class HandPlayer;
class InteractableButton;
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
    /// The simulated headset's right hand; none: the mouse plays.
    engine::Ref<HandPlayer> hands;
    /// Draws the levels and blocks chosen; seeded anew each run unless a seed is given.
    std::mt19937 random{std::random_device{}()};

    /// 0 after a finished match, 2 when the bot gave up.
    int ExitCode() const { return exitCode; }

    void Update() override;

private:
    void TryStart();
    /// The menu by hand: one poke a call, until the match has begun.
    void StartByHand();
    /// The shown control of that name, poked; false when none shows or the hand is busy.
    bool PokeControl(const std::string& name);
    /// A safe block on the player's side of the tower, touched with the wand.
    void TouchABlock();
    void TryMove();
    void TryQuit();
    /// A block whose removal is unlikely to topple the target and that the camera sees.
    engine::GameObject* ChooseBlock();
    void Quit(int code, const std::string& why);

    bool started = false;
    bool quitting = false;
    double waitingSince = -1.0;  ///< steady clock seconds
    double nextMoveAt = 0.0;
    double finishedAt = -1.0;  ///< steady clock seconds
    int exitCode = 0;
};

}  // namespace tower
