#include "LevelBuilderBot.h"

#include <chrono>

#include "EditMode.h"
#include "TraceRecorder.h"
#include "game/BaseGameState.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/Spawner.h"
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
constexpr float Slot = pieces::Block.size.z + 0.002f;  // a block's width and a hand-placed gap, metres
constexpr double PressAt = 0.05;     // seconds into a carry
constexpr double MoveAt = 0.15;
constexpr double TurnAt = 0.25;
constexpr double ReleaseAt = 0.45;
constexpr double CarrySeconds = 0.9;
constexpr double SettleSeconds = 1.5;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

engine::Vector2 Screen(const engine::Camera& camera, engine::Vector3 point) {
    const engine::Vector3 p = camera.WorldToScreenPoint(point);
    return {p.x, p.y};
}

}  // namespace

std::vector<LevelBuilderBot::Piece> LevelBuilderBot::Plan() {
    const engine::Vector3 base = MainScene::TableTop;
    std::vector<Piece> plan;
    for (int layer = 0; layer < 2; ++layer) {
        const bool turned = layer % 2 == 1;
        for (int step = 0; step < 3; ++step) {
            // A crossing layer is laid from the far side, so no laid block hides the next place.
            const int slot = turned ? 1 - step : step - 1;
            const float offset = static_cast<float>(slot) * Slot;
            const engine::Vector3 rest{base.x + (turned ? 0.0f : offset), base.y + Layer * static_cast<float>(layer),
                                       base.z + (turned ? offset : 0.0f)};
            // Unturned layers lie along z: a quarter turn from the dispenser's along x.
            plan.push_back({false, rest, !turned});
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
            if (!state || state->ToString() != "MainMenuGameState" || !bar) return;
            bar->ShowEditMenuPanel();
            if (trace) trace->Write("autoplay", {{"action", "edit"}});
            phase = Phase::Placing;
            busyUntil = now + 0.5;
            return;
        }
        case Phase::Placing:
            if (now >= busyUntil) PlaceNext();
            return;
        case Phase::Settling: {
            if (now < busyUntil) return;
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
    script->At(now + PressAt, [from](engine::Input& input) {
        input.MoveMouse(from);
        input.PressMouseButton(engine::MouseButton::Left);
    });
    script->At(now + MoveAt, [to](engine::Input& input) { input.MoveMouse(to); });
    if (piece.quarterTurn) script->TapKey(now + TurnAt, engine::KeyCode::R);
    script->At(now + ReleaseAt, [](engine::Input& input) { input.ReleaseMouseButton(engine::MouseButton::Left); });
    if (trace) {
        trace->Write("autoplay", {{"action", "carry"}, {"piece", piece.target ? "BearToy" : "Block"},
                                  {"to", {piece.rest.x, piece.rest.y, piece.rest.z}}});
    }
    ++next;
    busyUntil = now + CarrySeconds;
}

void LevelBuilderBot::Quit(int code, const std::string& why) {
    phase = Phase::Done;
    exitCode = code;
    if (code != 0) engine::LogWarning("LevelBuilderBot: giving up: {0}", why);
    if (trace) trace->Write("autoplay", {{"action", "quit"}, {"code", code}, {"why", why}});
    if (GameController* controller = GameController::Instance(GetWorld())) controller->QuitGame();
}

}  // namespace tower
