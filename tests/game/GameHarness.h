#pragma once
// Game clients, each a World built like the game's scene with a scripted headset, against a real
// room server on a free loopback port whose clock follows the frames.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/GameScene.h"
#include "platform/engine/core/World.h"
#include "platform/rooms/Server.h"
#include "services/records/GameRound.h"

namespace xr {
class ScriptedHeadset;
}

namespace tower {
class GameController;
class GameModel;
class LevelMgr;
class NetworkController;
class TurnMgr;
class GameView;
}  // namespace tower

namespace rooms {
class Client;
}

namespace tower::test {

inline constexpr float Frame = 1.0f / 60.0f;

struct GameClient {
    explicit GameClient(const GameSceneDef& def);
    engine::World world;
    xr::ScriptedHeadset* headset = nullptr;
    /// A frozen client is no longer stepped: to the others it vanished without a word.
    bool frozen = false;

    GameModel& Model() const;
    GameController& Controller() const;
    LevelMgr& Levels() const;
    NetworkController& Network() const;
    TurnMgr& Turns() const;
    GameView& View() const;
    rooms::Client& Room() const;
    std::string StateName() const;
    /// Moves the right controller so the wand's tip sits at `point`.
    void PointWandAt(engine::Vector3 point);
};

class GameHarness {
public:
    explicit GameHarness(rooms::LinkSettings link = {});
    GameClient& AddClient(GameSceneDef def = {});
    void Step(int frames = 1);
    /// Steps until done, at most maxFrames; false when done never came.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000);
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }

    rooms::Server server;
    double now = 100.0;
    std::vector<std::unique_ptr<GameClient>> clients;
};

/// A round whose layout holds the given items.
GameRound Round(int id, const std::string& info);
/// Two lone blocks on the desk, the target resting on the first ("A" at x = 0, "B" at x = 0.2).
std::string TwoBlockLayout();

}  // namespace tower::test
