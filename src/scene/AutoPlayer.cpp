/*
 * Plays matches without a person, one small decision per frame. Update first gets a game started,
 * then goes by the name of the active game state: playing leads to a move, finished leads to
 * quitting or playing again, and a return to the menu ends the run. With hands set, menu and
 * blocks are worked through HandPlayer; without, the level choice is written straight into
 * LevelMgr and blocks are clicked by the scripted mouse. Giving up and quitting run on real
 * seconds, the pace of moves on engine time.
 */
#include "AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "DesktopPointer.h"
#include "HandPlayer.h"
#include "TraceRecorder.h"
#include "game/BaseGameState.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/LevelMgr.h"
#include "game/TurnMgr.h"
#include "interaction/InteractableButton.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/rooms/Client.h"
#include "services/DataSourceFactory.h"
#include "services/GameRoundMgr.h"
#include "ui/LoadMenuPresenter.h"
#include "ui/MenuBar.h"
#include "platform/xr/CameraRig.h"

namespace tower {

namespace {

// Counted into the wait after a click, so that thinkTime starts only once the button is up again.
constexpr double ClickHoldSeconds = 0.25;
constexpr double StatisticsWaitSeconds = 5.0;

// Empty while there is no model or no active state; callers compare against exact state names, so
// empty matches none of them.
std::string StateName(const engine::World& world) {
    const GameModel* model = GameModel::Instance(world);
    const BaseGameState* state = model ? model->ActiveGameState() : nullptr;
    return state ? state->ToString() : "";
}

// False while the turn manager or the room client is absent, which callers treat like another
// player's turn.
bool IsMyTurn(const engine::World& world) {
    const TurnMgr* turns = TurnMgr::Instance(world);
    const rooms::Client* client = rooms::Client::Of(world);
    return turns && client && turns->ShouldPlay(client->LocalPlayer());
}

}  // namespace

namespace {

// Monotonic real time: neither a change of the system clock nor the engine's pace affects the
// waits measured with it.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void AutoPlayer::Update() {
    if (quitting) return;
    // Negative means unset, so the patience counts from the first Update and not from
    // construction.
    if (waitingSince < 0.0) waitingSince = SteadySeconds();
    if (!started) {
        TryStart();
        return;
    }
    const std::string state = StateName(GetWorld());
    // Reached only after started is set, so the menu here means the match is gone. Code 3 tells
    // this apart from code 2, a run that never got started.
    if (state == "MainMenuGameState") {
        Quit(3, "the game went back to the menu");
        return;
    }
    if (state == "PlayingGameState") {
        TryMove();
    } else if (state == "FinishedGameState") {
        TryQuit();
    }
}

void AutoPlayer::TryStart() {
    // waitingSince is never moved on, so the patience covers the whole start, pokes by hand
    // included. With the default 60, the first call after 60 real seconds gives up.
    if (SteadySeconds() - waitingSince > patience) {
        Quit(2, "no levels arrived");
        return;
    }
    GameController* controller = GameController::Instance(GetWorld());
    if (hands) {
        StartByHand();
        return;
    }
    if (!controller || StateName(GetWorld()) != "MainMenuGameState") return;
    // Joining needs no level list, so it goes ahead as soon as the menu is active.
    if (join) {
        started = true;
        if (trace) trace->Write("autoplay", {{"action", "join"}});
        controller->OnMatchButtonPressed();
        return;
    }
    LevelMgr* levels = LevelMgr::Instance(GetWorld());
    GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld());
    // TotalLevels() asks the backend again while the list is missing; the manager asks by itself.
    if (!levels || !rounds || !rounds->gameRounds || rounds->TotalLevels() < count) return;
    // Draws without repeats by shuffling all indexes and keeping the first ones. The check above
    // guarantees at least count of them, so resize only shrinks: of 8 levels with count 5, five
    // different indexes from 0 to 7 remain.
    std::vector<int> order(static_cast<size_t>(rounds->TotalLevels()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), random);
    order.resize(static_cast<size_t>(count));
    levels->count = count;
    levels->roundLevels.clear();
    engine::Json chosen = engine::Json::array();
    for (const int index : order) {
        if (const GameRound* round = rounds->GetGameRound(index)) {
            levels->roundLevels.push_back(*round);
            chosen.push_back(round->round_id);
        }
    }
    started = true;
    if (trace) trace->Write("autoplay", {{"action", "start"}, {"levels", chosen}});
    controller->StartNewGame();
}

bool AutoPlayer::PokeControl(const std::string& name) {
    for (InteractableButton* control : GetWorld().FindObjectsOfType<InteractableButton>()) {
        // Inactive objects are passed over, so a name that also exists on a hidden panel still
        // finds the shown control.
        const engine::GameObject& object = *control->GetGameObject();
        if (object.Name() != name || !object.ActiveInHierarchy()) continue;
        if (!hands->Poke(*control)) return false;
        if (trace) trace->Write("autoplay", {{"action", "poke"}, {"id", name}});
        return true;
    }
    return false;
}

// Remembers nothing between calls: the state, the shown panel and the selection are read anew each
// time, so a poke that had no effect is simply tried again.
void AutoPlayer::StartByHand() {
    if (hands->Busy()) return;
    const std::string state = StateName(GetWorld());
    // No state yet must not pass for having left the menu, which the next test would take it for.
    if (state.empty()) return;
    if (state != "MainMenuGameState") {
        // Start (or Join) took: the match is on its way.
        started = true;
        engine::Json chosen = engine::Json::array();
        const LevelMgr* levels = LevelMgr::Instance(GetWorld());
        if (levels) {
            for (const GameRound& round : levels->roundLevels) chosen.push_back(round.round_id);
        }
        if (trace) trace->Write("autoplay", {{"action", join ? "join" : "start"}, {"levels", chosen}, {"by", "hand"}});
        return;
    }
    const MenuBar* bar = MenuBar::Instance(GetWorld());
    if (!bar) return;
    const std::string panel = bar->ShownPanel();
    if (panel == "MainMenuPanel") {
        PokeControl(join ? "JoinMatch" : "NewMatch");
        return;
    }
    if (panel != "LoadMenuPanel") return;
    GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld());
    const LoadMenuPresenter* page = GetWorld().FindObjectOfType<LoadMenuPresenter>();
    if (!rounds || !rounds->gameRounds || !page || rounds->TotalLevels() < count) return;
    const std::vector<int>& chosen = page->selectedIndexes;
    // The page's own selection is counted, not the pokes made, so a poke that missed does not
    // count as a level.
    if (static_cast<int>(chosen.size()) >= count) {
        PokeControl("Start");
        return;
    }
    // Takes the first free level in page order, not a random one. With StartLevel() 6 and 8 levels
    // in all, slots 0 and 1 are levels 6 and 7, and slot 2 would be level 8, past the end, so it
    // is skipped.
    for (int slot = 0; slot < static_cast<int>(page->selectSigns.size()); ++slot) {
        const int level = page->StartLevel() + slot;
        if (level >= rounds->TotalLevels() || std::find(chosen.begin(), chosen.end(), level) != chosen.end()) continue;
        if (PokeControl("Slot" + std::to_string(slot) + "Touch")) return;
    }
    // No slot on this page took a poke, so page on.
    PokeControl("Next");
}

void AutoPlayer::TouchABlock() {
    const engine::GameObject* target = GetWorld().FindWithTag("Target");
    const xr::CameraRig* rig = GetWorld().FindObjectOfType<xr::CameraRig>();
    if (!target || !rig || !rig->Head()) return;
    const engine::Vector3 axis = target->GetTransform()->Position();
    const engine::Vector3 eyes = rig->Head()->Position();
    struct Candidate {
        engine::GameObject* block;
        float distance;  ///< from the eyes, metres
    };
    std::vector<Candidate> safe;
    for (engine::GameObject* block : GetWorld().FindGameObjectsWithTag("BlockItem")) {
        if (block->IsDestroyPending()) continue;
        const engine::Vector3 p = block->GetTransform()->Position();
        const float across = std::hypot(p.x - axis.x, p.z - axis.z);
        // Drops blocks less than 6 cm below the target's height or within 2 cm of its vertical
        // axis. With the target at height 1.00, a block at 0.95 is dropped, and one at 0.90 and 5
        // cm to the side stays. There is no fallback to the dropped ones, unlike in ChooseBlock.
        if (axis.y - p.y < 0.06f || across < 0.02f) continue;
        safe.push_back({block, engine::Vector3::Distance(p, eyes)});
    }
    if (safe.empty()) return;
    // Of the blocks nearest the player, one at random: their open sides face the hand.
    std::sort(safe.begin(), safe.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    // The distribution includes its upper bound, hence the minus one; the return on an empty list
    // keeps that from wrapping around. Two candidates give 0 or 1, ten give 0 to 2.
    const size_t pick = std::uniform_int_distribution<size_t>(0, std::min<size_t>(safe.size(), 3) - 1)(random);
    engine::GameObject* block = safe[pick].block;
    const engine::Vector3 p = block->GetTransform()->Position();
    // Points level from the axis out through the block. With the axis at x 0, the block at 0.1 and
    // the eyes at -1, the dot product is 0.1 times -1.1, negative, so the direction towards the
    // eyes replaces it.
    engine::Vector3 side{p.x - axis.x, 0.0f, p.z - axis.z};
    const engine::Vector3 toEyes{eyes.x - p.x, 0.0f, eyes.z - p.z};
    // A block on the far side of the axis is reached from the player's side.
    if (side.magnitude() < 1e-3f || engine::Vector3::Dot(side, toEyes) < 0.0f) side = toEyes;
    if (!hands->Touch(*block, side.normalized())) return;
    if (trace) trace->Write("autoplay", {{"action", "touch"}, {"block", {p.x, p.y, p.z}}});
}

// Uses the same limits as TouchABlock, but keeps risky blocks as a second choice: both groups are
// shuffled apart and the risky ones appended, so one is tried only when no safe block can be
// clicked. Without a target, every block counts as safe.
engine::GameObject* AutoPlayer::ChooseBlock() {
    if (!camera) return nullptr;
    const engine::GameObject* target = GetWorld().FindWithTag("Target");
    std::vector<engine::GameObject*> safe;
    std::vector<engine::GameObject*> others;
    for (engine::GameObject* block : GetWorld().FindGameObjectsWithTag("BlockItem")) {
        if (block->IsDestroyPending()) continue;
        const engine::Vector3 p = block->GetTransform()->Position();
        bool risky = false;
        if (target) {
            const engine::Vector3 t = target->GetTransform()->Position();
            const float across = std::hypot(p.x - t.x, p.z - t.z);
            risky = t.y - p.y < 0.06f || across < 0.02f;
        }
        (risky ? others : safe).push_back(block);
    }
    std::shuffle(safe.begin(), safe.end(), random);
    std::shuffle(others.begin(), others.end(), random);
    safe.insert(safe.end(), others.begin(), others.end());
    for (engine::GameObject* block : safe) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(block->GetTransform()->Position());
        // Not in front of the camera, so its screen point means nothing.
        if (screen.z <= 0.0f) continue;
        // The click will land on this point, so the pointer must find this very block there and
        // not one that covers it.
        if (DesktopPointer::BlockAt(GetWorld(), *camera, {screen.x, screen.y}) == block) return block;
    }
    return nullptr;
}

void AutoPlayer::TryMove() {
    if (hands) {
        if (!IsMyTurn(GetWorld())) {
            // Pushed ahead on every frame of someone else's turn, so an own turn opens with a full
            // thinkTime: one that starts at 10.0 sees no move before about 10.6. The max keeps a
            // later time already set.
            nextMoveAt = std::max(nextMoveAt, GetTime().time + thinkTime);
            return;
        }
        if (hands->Busy() || GetTime().time < nextMoveAt) return;
        TouchABlock();
        nextMoveAt = GetTime().time + thinkTime;
        return;
    }
    if (!script || !IsMyTurn(GetWorld())) {
        nextMoveAt = std::max(nextMoveAt, GetTime().time + thinkTime);
        return;
    }
    if (GetTime().time < nextMoveAt) return;
    engine::GameObject* block = ChooseBlock();
    // Set even when no block was found, so the search repeats after 0.85 seconds by default and
    // not on every frame.
    nextMoveAt = GetTime().time + ClickHoldSeconds + thinkTime;
    if (!block) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(block->GetTransform()->Position());
    script->Click(GetTime().time, {screen.x, screen.y}, engine::MouseButton::Left, ClickHoldSeconds);
    if (trace) {
        const engine::Vector3 p = block->GetTransform()->Position();
        trace->Write("autoplay", {{"action", "click"}, {"x", screen.x}, {"y", screen.y}, {"block", {p.x, p.y, p.z}}});
    }
}

void AutoPlayer::TryQuit() {
    if (!quitAfterMatch) {
        // Poked again on each free frame until the finished state is left; the mouse bot just
        // stays here.
        if (hands && !hands->Busy()) PokeControl("ContinueMatch");
        return;
    }
    const double now = SteadySeconds();
    if (finishedAt < 0.0) finishedAt = now;
    auto& factory = DataSourceFactory::Of(GetWorld());
    const bool settled = factory.Client().PendingCount() == 0;
    // Real seconds (fast pace outruns the network): give the statistics update a moment to be sent before checking that nothing is pending.
    const double waited = now - finishedAt;
    // An empty queue counts only after one second, as the update may not have been queued before.
    // If the last request ends at 2.3 seconds the bot quits then; if one hangs, it quits after 5
    // anyway.
    if ((settled && waited > 1.0) || waited > StatisticsWaitSeconds) Quit(0, "the match is over");
}

// Setting quitting makes every later Update return at once, so the first exit code and reason
// stand.
void AutoPlayer::Quit(int code, const std::string& why) {
    quitting = true;
    exitCode = code;
    if (code != 0) engine::LogWarning("AutoPlayer: giving up: {0}", why);
    if (trace) trace->Write("autoplay", {{"action", "quit"}, {"code", code}, {"why", why}});
    if (GameController* controller = GameController::Instance(GetWorld())) controller->QuitGame();
}

}  // namespace tower
