#pragma once
// The bot behind --autoplay-record: opens the edit page, carries blocks and then the bear from
// the dispensers onto the table with the mouse (two crossing layers of three), records the tower
// as a new level and quits once the upload is through. In the simulated headset it grabs the
// pieces from the dispensers with the right hand instead (two layers of three side by side).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Camera;
class ScriptedInput;
}  // namespace engine

namespace tower {

class EditMode;
class HandSteering;
class Spawner;
class TraceRecorder;

class LevelBuilderBot final : public engine::Component {
public:
    engine::ScriptedInput* script = nullptr;
    engine::Ref<engine::Camera> camera;
    engine::Ref<TraceRecorder> trace;
    engine::Ref<EditMode> editMode;
    /// The simulated headset's right hand; none: the mouse carries the pieces.
    engine::Ref<HandSteering> hands;
    /// Real seconds to wait for the upload before giving up.
    float patience = 30.0f;

    int ExitCode() const { return exitCode; }
    void Update() override;

private:
    struct Piece {
        bool target = false;
        engine::Vector3 rest;  ///< where it is set down: the top of what carries it, metres
        bool quarterTurn = false;
    };
    static std::vector<Piece> Plan();
    static std::vector<Piece> HandPlan();
    void PlaceNext();
    /// Queues the hand's moves that take the next piece from its dispenser to its place.
    void GrabNext();
    /// Runs the hand's queued moves; true while some remain.
    bool StepHands();
    void Quit(int code, const std::string& why);

    enum class Phase { Menu, Placing, Settling, Uploading, Done };
    Phase phase = Phase::Menu;
    size_t next = 0;
    double busyUntil = 0.0;   ///< game seconds
    double startedAt = -1.0;  ///< steady clock seconds
    int exitCode = 0;
    /// Each returns true once done; the front one runs every frame.
    std::deque<std::function<bool()>> handSteps;
    double stepStarted = -1.0;  ///< game seconds the front step began
};

}  // namespace tower
