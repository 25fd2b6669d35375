/*
 * Builds a small tower on the edit page and records it as a level, then quits with an exit code.
 * Update walks through the phases: wait for the main menu and open the edit page, place the
 * pieces, let them settle, record, wait for the upload. Placing has two ways: scripted mouse drags
 * planned by Plan, or, when `hands` is set, the simulated hand working through a queue of steps
 * built from HandPlan. Either way `next` counts the pieces started.
 */
#include "LevelBuilderBot.h"

#include <chrono>

#include "EditMode.h"
#include "HandSteering.h"
#include "TraceRecorder.h"
#include "game/BaseGameState.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/Spawner.h"
#include "interaction/Interactable.h"
#include "interaction/Interactor.h"
#include "platform/engine/physics/Collider.h"
#include "pieces/Pieces.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "scene/MainScene.h"
#include "services/DataSourceFactory.h"
#include "services/GameRoundMgr.h"
#include "services/LevelCamera.h"
#include "ui/MenuBar.h"

namespace tower {

namespace {

constexpr float Layer = pieces::Block.size.y;           // metres
// With a block 0.025 m wide, neighbours lie 0.027 m apart from centre to centre.
constexpr float Slot = pieces::Block.size.z + 0.002f;  // a block's width and a hand-placed gap, metres
// These offsets form one timeline from the start of a carry and must keep their order: press,
// move, turn, release, and then the end of the carry.
constexpr double PressAt = 0.05;     // seconds into a carry
constexpr double MoveAt = 0.15;
constexpr double TurnAt = 0.25;
constexpr double ReleaseAt = 0.45;
// Leaves 0.9 - 0.45 = 0.45 s after the release before the next carry may begin.
constexpr double CarrySeconds = 0.9;
constexpr double SettleSeconds = 1.5;
constexpr double HandPatience = 10.0;   // game seconds for one move of the hand
constexpr float Clearance = 0.08f;      // metres the hand carries a piece above the tower
constexpr float Hover = 0.06f;          // metres above a piece before reaching down to it
constexpr float LetDown = 0.003f;       // metres a piece drops when let go
constexpr double StillSeconds = 0.35;   // the hand holds still this long before letting go
// Where the hand waits while the level is recorded: right of the tower, above the table, metres.
constexpr engine::Vector3 ParkedHand{0.3f, 1.05f, 0.3f};

// Real time for the wait on the upload, which does not follow the game's clock.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

engine::Vector2 Screen(const engine::Camera& camera, engine::Vector3 point) {
    const engine::Vector3 p = camera.WorldToScreenPoint(point);
    return {p.x, p.y};
}

}  // namespace

// The list is in building order, so each piece finds its support already laid: three blocks, three
// across them, then the bear.
std::vector<LevelBuilderBot::Piece> LevelBuilderBot::Plan() {
    const engine::Vector3 base = MainScene::TableTop;
    std::vector<Piece> plan;
    for (int layer = 0; layer < 2; ++layer) {
        const bool turned = layer % 2 == 1;
        for (int step = 0; step < 3; ++step) {
            // A crossing layer is laid from the far side, so no laid block hides the next place.
            const int slot = turned ? 1 - step : step - 1;
            // An unturned layer takes slots -1, 0, 1 and a turned one 1, 0, -1, so the offsets run
            // from -0.027 to 0.027 m or back.
            const float offset = static_cast<float>(slot) * Slot;
            // Unturned blocks are spread along x and turned ones along z. The height is that of
            // the piece's underside: the table top for layer 0, one block height more for layer 1.
            const engine::Vector3 rest{base.x + (turned ? 0.0f : offset), base.y + Layer * static_cast<float>(layer),
                                       base.z + (turned ? offset : 0.0f)};
            // Unturned layers lie along z: a quarter turn from the dispenser's along x.
            plan.push_back({false, rest, !turned});
        }
    }
    plan.push_back({true, {base.x, base.y + Layer * 2.0f, base.z}, false});
    return plan;
}

// No piece here asks for a quarter turn, because GrabNext has no step that would make one.
std::vector<LevelBuilderBot::Piece> LevelBuilderBot::HandPlan() {
    // As the rack holds them: along x, side by side in z, two layers, the bear on top.
    const engine::Vector3 base = MainScene::TableTop;
    std::vector<Piece> plan;
    for (int layer = 0; layer < 2; ++layer) {
        for (int slot = -1; slot <= 1; ++slot) {
            plan.push_back({false, {base.x, base.y + Layer * static_cast<float>(layer), base.z + static_cast<float>(slot) * Slot},
                            false});
        }
    }
    plan.push_back({true, {base.x, base.y + Layer * 2.0f, base.z}, false});
    return plan;
}

void LevelBuilderBot::Update() {
    const double now = GetTime().time;
    switch (phase) {
        case Phase::Menu: {
            const GameModel* model = GameModel::Instance(GetWorld());
            const BaseGameState* state = model ? model->ActiveGameState() : nullptr;
            MenuBar* bar = MenuBar::Instance(GetWorld());
            // Tried again every frame until the main menu is the active state and the menu bar
            // exists.
            if (!state || state->ToString() != "MainMenuGameState" || !bar) return;
            bar->ShowEditMenuPanel();
            if (trace) trace->Write("autoplay", {{"action", "edit"}});
            phase = Phase::Placing;
            // Half a second for the edit page to come up before the first mouse carry; the hand's
            // way does not look at this time.
            busyUntil = now + 0.5;
            return;
        }
        case Phase::Placing:
            if (hands) {
                // StepHands returns true whenever it had a step to run, so the next grab is
                // planned only on a frame that finds the queue empty.
                if (!StepHands() && phase == Phase::Placing) GrabNext();
            } else if (now >= busyUntil) {
                PlaceNext();
            }
            return;
        case Phase::Settling: {
            if (now < busyUntil) return;
            // Spares are taken back before the recording starts, so that they do not count among
            // the tower's pieces.
            if (editMode) editMode->ClearSpares();
            auto* rounds = GameRoundMgr::Instance(GetWorld());
            auto* photographer = GetWorld().FindObjectOfType<LevelCamera>();
            if (!rounds || !photographer) {
                Quit(2, "no level manager or level camera");
                return;
            }
            if (trace) trace->Write("autoplay", {{"action", "record"}});
            rounds->RecordGameRound(photographer);
            phase = Phase::Uploading;
            startedAt = SteadySeconds();
            return;
        }
        case Phase::Uploading: {
            const double waited = SteadySeconds() - startedAt;
            // The count can be zero before the first request goes out, so an empty queue is
            // believed only after a full second.
            if (DataSourceFactory::Of(GetWorld()).Client().PendingCount() == 0 && waited > 1.0) {
                Quit(0, "the level is recorded");
            } else if (waited > patience) {
                Quit(2, "the upload did not finish");
            }
            return;
        }
        case Phase::Done:
            return;
    }
}

void LevelBuilderBot::PlaceNext() {
    const std::vector<Piece> plan = Plan();
    const double now = GetTime().time;
    // The carries are done; the last piece now gets time to come to rest.
    if (next >= plan.size()) {
        phase = Phase::Settling;
        busyUntil = now + SettleSeconds;
        return;
    }
    const Piece& piece = plan[next];
    const Spawner* dispenser = editMode ? (piece.target ? editMode->targetDispenser.Get() : editMode->blockDispenser.Get())
                                        : nullptr;
    if (!dispenser || !dispenser->currentSpawn || !camera || !script) return;  // the dispenser is not ready yet
    const engine::Vector2 from = Screen(*camera, dispenser->currentSpawn->GetTransform()->Position());
    const engine::Vector2 to = Screen(*camera, piece.rest);
    // The points are captured by value, since the script runs these calls after this method has
    // returned.
    script->At(now + PressAt, [from](engine::Input& input) {
        input.MoveMouse(from);
        input.PressMouseButton(engine::MouseButton::Left);
    });
    script->At(now + MoveAt, [to](engine::Input& input) { input.MoveMouse(to); });
    // The key falls between the move and the release, while the piece is still held.
    if (piece.quarterTurn) script->TapKey(now + TurnAt, engine::KeyCode::R);
    script->At(now + ReleaseAt, [](engine::Input& input) { input.ReleaseMouseButton(engine::MouseButton::Left); });
    if (trace) {
        trace->Write("autoplay", {{"action", "carry"}, {"piece", piece.target ? "BearToy" : "Block"},
                                  {"to", {piece.rest.x, piece.rest.y, piece.rest.z}}});
    }
    // Advanced as soon as the carry is scheduled; whether the piece landed well is not checked.
    ++next;
    busyUntil = now + CarrySeconds;
}

// Runs at most one step per frame. A step is called again each frame until it returns true, and a
// negative stepStarted means that the front step has not begun.
bool LevelBuilderBot::StepHands() {
    if (handSteps.empty()) return false;
    const double now = GetTime().time;
    if (stepStarted < 0.0) stepStarted = now;
    if (handSteps.front()()) {
        handSteps.pop_front();
        stepStarted = -1.0;
    } else if (now - stepStarted > HandPatience) {
        // The remaining steps build on the failed one, so the whole queue is dropped.
        handSteps.clear();
        Quit(2, "the hand did not get there");
    }
    return true;
}

void LevelBuilderBot::GrabNext() {
    const std::vector<Piece> plan = HandPlan();
    if (next >= plan.size()) {
        // Out of the way first: a hand over the tower lights the piece it hovers.
        if (next == plan.size()) {
            ++next;
            const engine::Ref<HandSteering> hand = hands;
            handSteps.push_back([hand] {
                if (!hand) return false;
                hand->target = ParkedHand;
                return hand->AtTarget();
            });
            return;
        }
        hands->target.reset();
        phase = Phase::Settling;
        busyUntil = GetTime().time + SettleSeconds;
        return;
    }
    const Piece piece = plan[next];
    Spawner* dispenser = editMode ? (piece.target ? editMode->targetDispenser.Get() : editMode->blockDispenser.Get())
                                  : nullptr;
    if (!dispenser || !dispenser->currentSpawn) return;  // the dispenser is not ready yet
    // Held apart from the dispenser, whose currentSpawn can change once the piece is taken away.
    const engine::Ref<engine::GameObject> taken = dispenser->currentSpawn;
    const engine::Ref<HandSteering> hand = hands;
    const engine::Vector3 from = taken->GetTransform()->Position();
    const auto* collider = taken->GetComponent<engine::Collider>();
    const float halfHeight = collider ? collider->GetBounds().extents.y : 0.0f;
    // Turns the underside height into the centre height the grip aims at. For a block 0.025 m high
    // that is 0.0125 + 0.003 = 0.0155 m above the rest point.
    const engine::Vector3 place = piece.rest + engine::Vector3{0.0f, halfHeight + LetDown, 0.0f};
    // Measured from the higher of the two ends, so the sideways travel clears both the dispenser
    // and the place on the tower.
    const float high = std::max(from.y, place.y) + Clearance;
    // Builds a step that sets the target anew each frame and ends on arrival. If the hand is gone
    // it never ends, and HandPatience stops the run.
    const auto moveTo = [hand](engine::Vector3 to) {
        return [hand, to] {
            if (!hand) return false;
            hand->target = to;
            return hand->AtTarget();
        };
    };
    const auto close = [hand](bool closed) {
        return [hand, closed] {
            if (hand) hand->grip = closed;
            return true;
        };
    };
    const auto wait = [this](double seconds) {
        // The end time is fixed on the first call, so the wait starts when its turn comes and not
        // when it is queued. The lambda is mutable to remember it.
        return [this, seconds, until = -1.0]() mutable {
            if (until < 0.0) until = GetTime().time + seconds;
            return GetTime().time >= until;
        };
    };
    // Ends only when the interactor above the grip point holds this very piece, so the hand does
    // not set off empty or with a neighbour.
    const auto holding = [hand, taken] {
        const engine::Transform* grip = hand ? hand->GripPoint() : nullptr;
        const auto* interactor = grip ? grip->GetGameObject()->GetComponentInParent<Interactor>() : nullptr;
        const auto* held = interactor ? interactor->interactedObject() : nullptr;
        return held && held->GetGameObject() == taken.Get();
    };
    // Down from above, grip, straight up, across, straight down: sideways moves happen only at
    // height, where they cannot sweep through laid blocks.
    handSteps.push_back(moveTo({from.x, from.y + Hover, from.z}));
    handSteps.push_back(moveTo(from));
    handSteps.push_back(close(true));
    handSteps.push_back(holding);
    handSteps.push_back(moveTo({from.x, high, from.z}));
    handSteps.push_back(moveTo({place.x, high, place.z}));
    handSteps.push_back(moveTo(place));
    // Lets the piece come to rest in the hand first, so it is not let go while still moving.
    handSteps.push_back(wait(StillSeconds));
    handSteps.push_back(close(false));
    handSteps.push_back(wait(0.3));
    // Rises straight up before the next grab, so leaving does not brush the piece just placed.
    handSteps.push_back(moveTo({place.x, high, place.z}));
    if (trace) {
        trace->Write("autoplay", {{"action", "carry"}, {"piece", piece.target ? "BearToy" : "Block"},
                                  {"to", {piece.rest.x, piece.rest.y, piece.rest.z}}});
    }
    ++next;
}

void LevelBuilderBot::Quit(int code, const std::string& why) {
    // Done comes first, so Update takes no further step while the game shuts down.
    phase = Phase::Done;
    exitCode = code;
    if (code != 0) engine::LogWarning("LevelBuilderBot: giving up: {0}", why);
    if (trace) trace->Write("autoplay", {{"action", "quit"}, {"code", code}, {"why", why}});
    // Without a controller the exit code is still set, but nothing here ends the game.
    if (GameController* controller = GameController::Instance(GetWorld())) controller->QuitGame();
}

}  // namespace tower
