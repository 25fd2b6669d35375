#pragma once
// The bot behind --autoplay-record: opens the edit page, carries blocks and then the bear from
// the dispensers onto the table with the mouse (two crossing layers of three), records the tower
// as a new level and quits once the upload is through.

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
class Spawner;
class TraceRecorder;

class LevelBuilderBot final : public engine::Component {
public:
    engine::ScriptedInput* script = nullptr;
    engine::Ref<engine::Camera> camera;
    engine::Ref<TraceRecorder> trace;
    engine::Ref<EditMode> editMode;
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
    void PlaceNext();
    void Quit(int code, const std::string& why);

    enum class Phase { Menu, Placing, Settling, Uploading, Done };
    Phase phase = Phase::Menu;
    size_t next = 0;
    double busyUntil = 0.0;   ///< game seconds
    double startedAt = -1.0;  ///< steady clock seconds
    int exitCode = 0;
};

}  // namespace tower
