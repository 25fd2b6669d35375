// One game client in its own process for the two-process round: "game_peer HOST PORT master|joiner
// TRACE_FILE". Plays its side of a two-player round by script and writes what it sees, one line
// per fact: "state NAME", "turn ACTOR", "pose VIEW X Y Z", "done".

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "game/GameController.h"
#include "game/GameModel.h"
#include "scene/GameScene.h"
#include "layout/LevelInfo.h"
#include "game/LevelMgr.h"
#include "game/TurnMgr.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/rooms/Client.h"
#include "platform/xr/Headset.h"
#include "platform/xr/ScriptedHeadset.h"

namespace {

// Simulated seconds per step. The real pace is set by the sleep in Run, so game time and wall time
// differ.
constexpr float Frame = 1.0f / 60.0f;
// Parking place of the right hand: the blocks lie around z = 0.5, so at z = -1 it is about 1.5 m
// from them and touches nothing.
const engine::Vector3 Away{0.0f, 1.5f, -1.0f};

/// Two lone blocks, the target on the first, and a standing stack of three crossed layers.
std::string PeerLayout() {
    // Ids run on through the whole layout: 0 to 8 for the stack, 9 and 10 for the lone blocks, 11
    // for the target.
    tower::LevelInfo layout;
    int id = 0;
    for (int layer = 0; layer < 3; ++layer) {
        // Even layers are spread along z, odd ones are turned by 90 degrees and spread along x.
        // Layer 1 thus has its blocks at x = -0.3255, -0.3 and -0.2745.
        const bool alongX = layer % 2 == 0;
        for (int i = 0; i < 3; ++i) {
            const float offset = static_cast<float>(i - 1) * 0.0255f;
            layout.items.push_back({id++, "Block", "Block",
                                    {-0.3f + (alongX ? 0.0f : offset), 0.8125f + 0.025f * float(layer),
                                     0.5f + (alongX ? offset : 0.0f)},
                                    {0.0f, alongX ? 0.0f : 90.0f, 0.0f}});
        }
    }
    // Script finds the two lone blocks by their x: the joiner takes the one at 0.0, the master the
    // one at 0.2. Moving them here means changing the values there.
    layout.items.push_back({id++, "Block", "Block", {0.0f, 0.8125f, 0.5f}, {0, 0, 0}});
    layout.items.push_back({id++, "Block", "Block", {0.2f, 0.8125f, 0.5f}, {0, 0, 0}});
    layout.items.push_back({id, "BearToy", "BearToy", {0.0f, 0.8455f, 0.5f}, {0, 0, 0}});
    return layout.ToString();
}

// Compares x alone, within 1 cm; the stack around x = -0.3 is far enough off not to match. Blocks
// about to be destroyed are passed over, so the result is null once the block has been taken.
engine::GameObject* BlockAt(const engine::World& world, float x) {
    for (engine::GameObject* block : world.FindGameObjectsWithTag("BlockItem")) {
        if (!block->IsDestroyPending() && std::abs(block->GetTransform()->Position().x - x) < 0.01f) return block;
    }
    return nullptr;
}

// Holds one client's world and drives it frame by frame: Step advances the game, Observe turns log
// lines and turns into trace lines, and Script moves the hand and decides when this side is
// finished. Script relies on the state Observe has just recorded, so the two keep this order.
class Peer {
public:
    Peer(const std::string& host, int port, bool master, const std::string& tracePath)
        : master(master), trace(tracePath) {
        tower::GameSceneDef def;
        def.rooms.serverHost = host;
        def.rooms.serverPort = static_cast<std::uint16_t>(port);
        def.winScreenTimeout = 1.0f;
        def.countDownTime = 600.0f;
        auto source = std::make_unique<xr::ScriptedHeadset>();
        // The raw pointer is taken before the headset is moved into the world, which owns it from
        // then on; it serves to move the hand later.
        headset = source.get();
        headset->SetControllerPose(xr::Hand::Right, Away, engine::Quaternion::identity());
        world.AddSystem<xr::Headset>(std::move(source));
        tower::GameScene::Build(world, def);
        engine::GameObject* desk = world.CreateGameObject("Desk");
        desk->SetLayer(engine::NameToLayer("Desk"));
        // Centre 0.4 plus half the height of 0.8 puts the top at 0.8, and the lowest blocks of the
        // layout have their centres 0.0125 above it.
        desk->GetTransform()->SetPosition({0.0f, 0.4f, 0.5f});
        desk->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 0.8f, 0.6f});
    }

    int Run() {
        world.Step(Frame);
        if (master) {
            tower::GameRound round;
            round.info = PeerLayout();
            // Two equal rounds, because the script goes on past scoring until play has begun
            // again.
            tower::LevelMgr::Instance(world)->roundLevels = {round, round};
            tower::GameController::Instance(world)->StartNewGame();
        } else {
            tower::GameController::Instance(world)->OnMatchButtonPressed();
        }
        // At most 7200 frames, or 120 simulated seconds; the 2 ms sleeps alone make that at least
        // 14.4 real seconds.
        for (int frame = 0; frame < 60 * 120; ++frame) {
            world.Step(Frame);
            Observe();
            if (Script()) {
                trace << "done\n";
                trace.flush();
                Room().Disconnect();
                // The world keeps stepping for half a simulated second after the disconnect,
                // before the process ends.
                for (int i = 0; i < 30; ++i) world.Step(Frame);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        trace << "timeout\n";
        return 1;
    }

private:
    tower::GameModel& Model() const { return *tower::GameModel::Instance(world); }
    tower::TurnMgr& Turns() const { return *tower::TurnMgr::Instance(world); }
    rooms::Client& Room() const { return *rooms::Client::Of(world); }

    void Observe() {
        // Every change, from the log: a frame may pass through several states.
        constexpr std::string_view changed = "State Changed to: ";
        const auto& lines = stateLog.Lines();
        for (; seenLogLines < lines.size(); ++seenLogLines) {
            const std::string& line = lines[seenLogLines];
            // rfind with position 0 can match only at the start of the line, so this skips lines
            // that merely contain the phrase.
            if (line.rfind(changed, 0) != 0) continue;
            const std::string name = line.substr(changed.size());
            trace << "state " << name << "\n";
            lastState = name;
            if (name == "PlayingGameState") ++playingEntries;
            if (name == "ScoringGameState") scored = true;
        }
        const rooms::Player* turn = Turns().CurrentPlayer();
        // 0 stands for "nobody's turn". lastTurn starts at -1, so the first frame writes a turn
        // line in either case.
        const int actor = turn ? turn->ActorNumber() : 0;
        if (actor != lastTurn) {
            trace << "turn " << actor << "\n";
            lastTurn = actor;
        }
        // The parent test reads this file while the peer is still running, so lines must not
        // linger in the buffer.
        trace.flush();
    }

    void WritePoses() {
        for (const engine::GameObject* block : world.FindGameObjectsWithTag("BlockItem")) {
            const auto* view = block->GetComponent<rooms::NetworkView>();
            const engine::Vector3 p = block->GetTransform()->Position();
            if (view) trace << "pose " << view->ViewId() << " " << p.x << " " << p.y << " " << p.z << "\n";
        }
    }

    /// One step of this side's script; true when the side is finished.
    bool Script() {
        const bool together = Room().InRoom() && Room().PlayerList().size() == 2;
        if (together && lastState == "PlayingGameState" && !scored) ++framesTogether;
        // 180 shared frames are three simulated seconds. The count can stand at 180 for several
        // frames once it stops growing, so the flag keeps the poses from being written twice.
        if (framesTogether == 180 && !posesWritten) {
            WritePoses();
            posesWritten = true;
        }
        // No hand moves before the poses are written, so both sides record the tower before their
        // scripts touch a block.
        if (!posesWritten) return false;
        if (tower::TurnMgr::Instance(world)->ShouldPlay(Room().LocalPlayer()) && !scored) {
            // Looked up again each frame, so the hand follows the block and goes back to its
            // parking place once the block is gone.
            engine::GameObject* block = BlockAt(world, master ? 0.2f : 0.0f);
            headset->SetControllerPose(xr::Hand::Right, block ? block->GetTransform()->Position() : Away,
                                       engine::Quaternion::identity());
        } else {
            headset->SetControllerPose(xr::Hand::Right, Away, engine::Quaternion::identity());
        }
        // The joiner leaves first: the master also waits until it is alone in the room. Its second
        // entry into play marks the round after scoring; for the joiner, being in play once scored
        // is set means the same.
        if (master) return scored && playingEntries >= 2 && Room().PlayerList().size() == 1;
        return scored && lastState == "PlayingGameState";
    }

    engine::World world;
    xr::ScriptedHeadset* headset = nullptr;
    bool master = false;
    std::ofstream trace;
    // As a member it exists before the constructor body runs, so state changes logged while the
    // scene is built are captured too.
    engine::LogCapture stateLog;
    size_t seenLogLines = 0;
    std::string lastState;
    int lastTurn = -1;
    int playingEntries = 0;
    bool scored = false;
    int framesTogether = 0;
    bool posesWritten = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: game_peer HOST PORT master|joiner TRACE_FILE\n");
        return 2;
    }
    Peer peer(argv[1], std::stoi(argv[2]), std::string(argv[3]) == "master", argv[4]);
    return peer.Run();
}
