#include "TraceRecorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <regex>
#include <utility>

#include "DesktopPointer.h"
#include "game/BaseGameState.h"
#include "interaction/AxisDragInteractable.h"
#include "interaction/HandEvents.h"
#include "interaction/Interactable.h"
#include "interaction/InteractableButton.h"
#include "interaction/Interactor.h"
#include "ui/VolumeSlider.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextMesh.h"
#include "game/GameModel.h"
#include "game/IPlayer.h"
#include "game/PlayerProperties.h"
#include "game/TurnMgr.h"
#include "network/NetworkController.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/core/World.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/Client.h"
#include "platform/rooms/Player.h"
#include "services/GameRoundMgr.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

namespace {

int IntProperty(const rooms::Player* player, const char* key) {
    return player ? PlayerProperty::IntOf(*player, key) : 0;
}

/// The text of the first object of that name under the panel, at any depth.
std::string TextBelow(const engine::Transform& root, const std::string& name) {
    for (const engine::Transform* child : root.Children()) {
        const engine::GameObject& object = *child->GetGameObject();
        if (object.Name() == name) {
            if (const auto* text = object.GetComponent<engine::UIText>()) return text->text;
        }
        // An empty result counts as not found. So a matching object whose text is empty does not
        // end the search in the levels above, which go on to the next sibling.
        if (std::string found = TextBelow(*child, name); !found.empty()) return found;
    }
    return {};
}

// Walks depth first, a parent's text before its children's. The root's own text is not included,
// and empty texts are left out.
void AllTexts(const engine::Transform& root, engine::Json& out) {
    for (const engine::Transform* child : root.Children()) {
        const engine::GameObject& object = *child->GetGameObject();
        if (const auto* text = object.GetComponent<engine::UIText>(); text && !text->text.empty()) out.push_back(text->text);
        AllTexts(*child, out);
    }
}

bool IsPanel(const std::string& name) {
    return name.find("Panel") != std::string::npos || name.find("ScorePoints") != std::string::npos;
}

}  // namespace

bool TraceRecorder::Open(const std::string& file) {
    out.open(file, std::ios::out | std::ios::trunc);
    if (!out) {
        engine::LogError("TraceRecorder::Open(): cannot write {0}", file);
        return false;
    }
    // The capture starts once the file is open; until then ForwardLog returns at once.
    capture = std::make_unique<engine::LogCapture>();
    return true;
}

void TraceRecorder::Summarise(const std::string& event, const engine::Json& fields) const {
    if (!summary) return;
    const auto name = [](const engine::Json& label, bool local) {
        // Labels come from PlayerLabel: the string "Robot", or an actor number, which is printed
        // as "player 2".
        if (label.is_string()) return label.get<std::string>();
        return "player " + label.dump() + (local ? " (you)" : "");
    };
    // Rounds count from 0 in the trace and from 1 in the summary, so round 0 prints as "Round 1".
    // The fields read here have to be present in what the callers of Write pass.
    if (event == "round") {
        *summary << "Round " << fields["round"].get<int>() + 1 << ": won by "
                 << name(fields["winner"], fields["localWinner"].get<bool>()) << std::endl;
    } else if (event == "match") {
        // The winner may be the string "Robot", hence the number check before the comparison.
        const bool local = fields["winner"].is_number() && fields["winner"] == fields["localActor"];
        *summary << "Match over after " << fields["rounds"].get<int>() << " rounds: "
                 << name(fields["winner"], local) << " wins; your round wins " << fields["roundScore"].get<int>()
                 << ", your points " << fields["roundPoint"].get<int>() << std::endl;
    }
}

void TraceRecorder::Write(const std::string& event, engine::Json fields) {
    Summarise(event, fields);
    if (!out.is_open()) return;
    engine::Json line = engine::Json::object();
    line["t"] = GetTime().unscaledTime;
    // Where this moment is in what the sound device played (its recording, in tests).
    if (const engine::AudioSystem* audio = GetWorld().GetSystem<engine::AudioSystem>()) {
        if (const auto clock = audio->DeviceClock()) line["audio"] = *clock;
    }
    line["event"] = event;
    for (auto& [key, value] : fields.items()) line[key] = value;
    out << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    out.flush();
}

const char* TraceRecorder::HandLabel(xr::Hand hand) { return hand == xr::Hand::Left ? "left" : "right"; }

void TraceRecorder::OnPress(xr::Hand hand, const std::string& control) {
    Write("press", {{"hand", HandLabel(hand)}, {"id", control}});
}

engine::Json TraceRecorder::PlayerLabel(const rooms::Player* player) {
    if (!player) return "Robot";
    return player->ActorNumber();
}

// Gives "Robot", an actor number, or JSON null when there is no turn manager or no current player.
engine::Json TraceRecorder::TurnLabel() const {
    const TurnMgr* turns = TurnMgr::Instance(GetWorld());
    if (!turns) return nullptr;
    const GameModel* model = GameModel::Instance(GetWorld());
    // The robot's flag only counts while the local player is alone in the room.
    if (turns->IsRobotTurn && model && model->IsSinglePlayer()) return "Robot";
    const rooms::Player* player = turns->CurrentPlayer();
    return player ? engine::Json(player->ActorNumber()) : engine::Json(nullptr);
}

void TraceRecorder::Start() {
    if (engine::AudioSystem* audio = GetWorld().GetSystem<engine::AudioSystem>(); audio && audio->HasDevice()) {
        audio->onVoiceStarted = [self = engine::Ref<TraceRecorder>(this)](const engine::AudioClip& clip, double clock,
                                                                           const engine::AudioSystem::VoiceParams& mixed) {
            if (self) {
                self->Write("sound", {{"clip", clip.Name()}, {"start", clock}, {"gain", mixed.gain}, {"pitch", mixed.pitch}});
            }
        };
    }
    if (NetworkController* network = NetworkController::Instance(GetWorld())) {
        network->OnRoundEnded.Add(this, &TraceRecorder::OnRoundEnded);
        subscribed = true;
    }
    HandEvents::Of(GetWorld()).onPress.Add(this, &TraceRecorder::OnPress);
    if (GameModel* model = GameModel::Instance(GetWorld())) model->onStateEntered.Add(this, &TraceRecorder::OnStateEntered);
}

void TraceRecorder::OnStateEntered(const BaseGameState& entered) { statesEntered.push_back(entered.ToString()); }

void TraceRecorder::OnDestroy() {
    if (HandEvents* hands = GetWorld().GetSystem<HandEvents>()) hands->onPress.Remove(this, &TraceRecorder::OnPress);
    if (GameModel* model = GameModel::Instance(GetWorld())) model->onStateEntered.Remove(this, &TraceRecorder::OnStateEntered);
    if (!subscribed) return;
    if (NetworkController* network = NetworkController::Instance(GetWorld())) {
        network->OnRoundEnded.Remove(this, &TraceRecorder::OnRoundEnded);
    }
}

void TraceRecorder::OnRoundEnded(rooms::Player* winner) {
    const GameModel* model = GameModel::Instance(GetWorld());
    // A round that ended as this client joined is not one of its match: only a round whose end
    // put this client on the scoring board counts.
    if (!model || !model->ActiveGameState() || model->ActiveGameState()->ToString() != "ScoringGameState") return;
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    // Only the master keeps the round number; a joined player counts the rounds it saw.
    const bool master = client && client->IsMasterClient();
    const int round = master && model ? model->CurrentLevel() : roundsSeen;
    // The block taken in the frame before goes in the trace before the round it ended, as taken in
    // the state that frame began in: the target may have landed in that same frame, after the take.
    WatchBlocks(previousState, previousLevel);
    ++roundsSeen;
    engine::Json fields = {{"round", round},
                           {"winner", PlayerLabel(winner)},
                           {"localWinner", winner != nullptr && winner->IsLocal()},
                           {"turn", TurnLabel()}};
    Write("round", std::move(fields));
}

void TraceRecorder::WatchLevels() {
    const GameRoundMgr* rounds = GameRoundMgr::Instance(GetWorld());
    if (!rounds || !rounds->gameRounds) return;
    int pictures = 0;
    for (const auto& picture : rounds->textureCache) pictures += picture != nullptr;
    const int count = static_cast<int>(rounds->gameRounds->size());
    // Both counts are compared, so a picture that loads later gives a new record even when the
    // number of levels stays the same.
    if (count == levelCount && pictures == levelPictures) return;
    levelCount = count;
    levelPictures = pictures;
    Write("levels", {{"count", count}, {"pictures", pictures}});
}

void TraceRecorder::LateUpdate() {
    WatchLevels();
    previousState = state;
    previousLevel = level;
    ForwardLog();
    WatchState();
    WatchTurn();
    WatchBlocks(previousState, previousLevel);
    WatchPanels();
    WatchControls();
    WatchOwnTurn();
    WatchGrabs();
    WatchBanner();
}

void TraceRecorder::WatchBanner() {
    if (!banner) {
        const engine::GameObject* object = GetWorld().Find("TurnBanner");
        banner = object ? object->GetComponent<engine::TextMesh>() : nullptr;
        if (!banner) return;
    }
    if (banner->text == bannerLine) return;
    bannerLine = banner->text;
    Write("banner", {{"text", bannerLine}});
}

void TraceRecorder::WatchGrabs() {
    for (const Interactor* hand : GetWorld().FindObjectsOfType<Interactor>()) {
        const int side = hand->m_controller == InputHandler::ControllerType::Left ? 0 : 1;
        const char* label = HandLabel(side == 0 ? xr::Hand::Left : xr::Hand::Right);
        const Interactable* now = hand->interactedObject();
        engine::GameObject* object = now ? now->GetGameObject() : nullptr;
        Held& before = held[side];
        if (before.object.Get() == object && (object || before.name.empty())) continue;
        if (!before.name.empty()) Write("release", {{"hand", label}, {"object", before.name}});
        before = {object, object ? object->Name() : std::string()};
        if (object) Write("grab", {{"hand", label}, {"object", before.name}});
    }
}

void TraceRecorder::ForwardLog() {
    if (!capture) return;
    // "REST PUT https://host/statistics/1/ -> 200: {...}" or "REST GET https://host/x/ failed: why"
    static const std::regex finished(R"(^REST (\w+) (\S+) (?:-> (\d+)|failed: (.*)))");
    const auto& lines = capture->Lines();
    // The index outlives the frame, so a line is forwarded once. A finished PUT to a statistics
    // address yields three records: "log", "request" and "statistics".
    for (; forwarded < lines.size(); ++forwarded) {
        const std::string& text = lines[forwarded];
        Write("log", {{"text", text}});
        std::smatch m;
        if (!std::regex_search(text, m, finished)) continue;
        engine::Json request = {{"method", m[1].str()}, {"url", m[2].str()}};
        // Group 3 takes part in the match for the "->" form alone; otherwise the line has the
        // "failed:" form and group 4 holds the reason.
        if (m[3].matched) {
            request["status"] = std::stoi(m[3].str());
        } else {
            request["error"] = m[4].str();
        }
        const bool statistics = m[1] == "PUT" && m[2].str().find("/statistics/") != std::string::npos;
        Write("request", request);
        if (statistics) Write("statistics", request);
    }
}

void TraceRecorder::WatchState() {
    const GameModel* model = GameModel::Instance(GetWorld());
    const BaseGameState* active = model ? model->ActiveGameState() : nullptr;
    const std::string name = active ? active->ToString() : "";
    if (model) level = model->CurrentLevel();
    // A state that came and went between two frames (a join answered at once) is written too.
    const std::vector<std::string> entered = std::exchange(statesEntered, {});
    for (const std::string& passed : entered) NoteState(passed);
    NoteState(name);
}


void TraceRecorder::NoteState(const std::string& name) {
    const GameModel* model = GameModel::Instance(GetWorld());
    if (name == state) return;
    state = name;
    if (name == "ConnectingGameState") roundsSeen = 0;
    Write("state", {{"state", name}, {"round", level}});
    if (name != "FinishedGameState" || !model) return;
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    const rooms::Player* local = client ? client->LocalPlayer() : nullptr;
    Write("match", {{"winner", PlayerLabel(model->FinalWinningPlayer())},
                    {"rounds", model->RoundCount()},
                    {"localActor", local ? local->ActorNumber() : 0},
                    {"roundScore", IntProperty(local, PlayerProperty::RoundScore)},
                    {"roundPoint", IntProperty(local, PlayerProperty::RoundPoint)}});
}

void TraceRecorder::WatchTurn() {
    const engine::Json label = TurnLabel();
    const std::string key = label.dump();
    if (key == turn) return;
    // The turn is kept as dumped JSON, with an empty string for "none seen yet", which could not
    // be parsed. When it goes from 1 to 2, lastTurn becomes 1.
    lastTurn = turn.empty() ? engine::Json(nullptr) : engine::Json::parse(turn);
    turn = key;
    if (!label.is_null()) Write("turn", {{"player", label}});
}

void TraceRecorder::WatchOwnTurn() {
    const rooms::Client* client = rooms::Client::Of(GetWorld());
    const engine::Json label = TurnLabel();
    const bool mine = state == "PlayingGameState" && label.is_number() && client && client->LocalPlayer() &&
                      label == client->LocalPlayer()->ActorNumber();
    // Due at the start of each own turn and of each round played; written once the tower's
    // pieces can be hit (a physics step after they were built).
    if (mine && (!wasOwnTurn || previousState != state)) blocksDue = true;
    wasOwnTurn = mine;
    if (mine && blocksDue && WriteBlocksOnScreen()) blocksDue = false;
}

bool TraceRecorder::WriteBlocksOnScreen() {
    const engine::Renderer* renderer = GetWorld().GetSystem<engine::Renderer>();
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!renderer || !renderer->HasScreen() || !camera) return true;
    // Where a click takes each block the camera sees, highest first: [x, y, height in metres].
    std::vector<std::array<float, 3>> points;
    for (engine::GameObject* block : GetWorld().FindGameObjectsWithTag("BlockItem")) {
        if (block->IsDestroyPending()) continue;
        const engine::Vector3 at = block->GetTransform()->Position();
        const engine::Vector3 screen = camera->WorldToScreenPoint(at);
        if (screen.z <= 0.0f || DesktopPointer::BlockAt(GetWorld(), *camera, {screen.x, screen.y}) != block) continue;
        points.push_back({screen.x, static_cast<float>(camera->PixelHeight()) - screen.y, at.y});
    }
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a[2] > b[2]; });
    if (points.empty()) return false;
    engine::Json list = engine::Json::array();
    for (const auto& p : points) list.push_back({std::lround(p[0]), std::lround(p[1]), p[2]});
    Write("blocks", {{"points", list}});
    return true;
}

void TraceRecorder::WatchBlocks(const std::string& stateSeen, int levelSeen) {
    std::set<int> now;
    for (const engine::GameObject* block : GetWorld().FindGameObjectsWithTag("BlockItem")) {
        if (!block->IsDestroyPending()) now.insert(block->GetInstanceID());
    }
    engine::Json tower = TowerPoses();
    const GameModel* model = GameModel::Instance(GetWorld());
    const int levelNow = model ? model->CurrentLevel() : levelSeen;
    // A new round's tower replaces the old one in the frame the state changes, or within the state
    // when a match restarts from the round it was in; either is no removal. A block goes at the end
    // of the frame it is taken in, so it counts when that frame was a playing one, even if the
    // round ended in the next frame (a busy frame's catch-up steps land a falling target at once).
    // A peer hears of an old tower's blocks going in batches, which is no removal either: a turn
    // takes one block.
    const bool rebuilt = std::any_of(now.begin(), now.end(), [&](int id) { return !blocks.contains(id); });
    const auto gone = std::count_if(blocks.begin(), blocks.end(), [&](int id) { return !now.contains(id); });
    if (stateSeen == "PlayingGameState" && levelSeen == levelNow && !rebuilt && gone == 1) {
        // The turn passes in the frame the block is taken, before it is gone.
        Write("removal", {{"by", lastTurn}, {"blocks", now.size()}, {"tower", tower}});
    }
    blocks = std::move(now);
}

engine::Json TraceRecorder::TowerPoses() {
    // Pieces by view id, so peers' traces compare piece by piece; "stillFor" tells a tower that
    // came to rest a while ago (none of its pieces off by more than two millimetres, as this peer
    // sees it, for that many seconds) from one that moved just now. A piece taken away counts no
    // more: the block being pulled out moves, the tower it leaves may stand still.
    constexpr float kSettled = 0.002f;  // metres
    const double time = GetTime().unscaledTime;
    engine::Json pieces = engine::Json::object();
    std::map<int, SettledPiece> settled;
    double lastMoved = -std::numeric_limits<double>::infinity();
    for (const char* tag : {"BlockItem", "Target"}) {
        for (const engine::GameObject* piece : GetWorld().FindGameObjectsWithTag(tag)) {
            const auto* view = piece->GetComponent<rooms::NetworkView>();
            if (piece->IsDestroyPending() || !view) continue;
            const engine::Vector3 p = piece->GetTransform()->Position();
            pieces[std::to_string(view->ViewId())] = {p.x, p.y, p.z};
            const auto before = settledPieces.find(view->ViewId());
            const bool moved = before == settledPieces.end() ||
                               engine::Vector3::Distance(before->second.position, p) > kSettled;
            const SettledPiece& kept = settled[view->ViewId()] = moved ? SettledPiece{p, time} : before->second;
            lastMoved = std::max(lastMoved, kept.since);
        }
    }
    settledPieces = std::move(settled);
    const double stillFor = settledPieces.empty() ? 0.0 : time - lastMoved;
    return {{"pieces", std::move(pieces)}, {"stillFor", stillFor}};
}

std::string TraceRecorder::Texts(const engine::GameObject& panel) {
    engine::Json texts = engine::Json::array();
    AllTexts(*panel.GetTransform(), texts);
    return texts.dump();
}

void TraceRecorder::WritePanel(const engine::GameObject& panel) {
    const std::string& name = panel.Name();
    engine::Json fields = {{"name", name}};
    const std::string message = TextBelow(*panel.GetTransform(), "Message");
    const std::string sub = TextBelow(*panel.GetTransform(), "SubMessage");
    if (!message.empty()) fields["message"] = message;
    if (!sub.empty()) fields["subMessage"] = sub;
    engine::Json texts = engine::Json::array();
    AllTexts(*panel.GetTransform(), texts);
    fields["texts"] = std::move(texts);
    // The name decides the event: one containing "Popup" is written as "popup", others as "panel".
    Write(name.find("Popup") != std::string::npos ? "popup" : "panel", std::move(fields));
}

void TraceRecorder::WatchPanels() {
    const GameModel* model = GameModel::Instance(GetWorld());
    const IPlayer* rig = model ? model->CurrentPlayer() : nullptr;
    if (rig) {
        WatchPanelsUnder(rig->FrontUiRoot(), 0);
        if (rig->SceneObject()) WatchPanelsUnder(rig->SceneObject()->GetTransform(), 0);
    }
    // A panel is written once its texts are in (or a frame later without any), and again
    // whenever they change while it is up.
    std::erase_if(shownPanels, [](const ShownPanel& shown) { return !shown.panel; });
    for (ShownPanel& shown : shownPanels) {
        const std::string texts = Texts(*shown.panel);
        // A panel without texts gives "[]". In its first frame it waits, in the second it is due,
        // and as "[]" differs from the empty string it is written once. One about to be destroyed
        // is written without waiting.
        const bool due = texts != "[]" || shown.frames++ >= 1 || shown.panel->IsDestroyPending();
        // The countdown changes every second; its first texts are enough.
        const bool again = shown.written.empty() || shown.panel->Name().find("TimePanel") == std::string::npos;
        if (due && again && texts != shown.written) {
            shown.written = texts;
            WritePanel(*shown.panel);
        }
    }
}

namespace {

/// The text shown on a control: its 3D label or its canvas text, "" for none.
std::string ControlLabel(const engine::GameObject& control) {
    if (const auto* mesh = control.GetComponentInChildren<engine::TextMesh>()) return mesh->text;
    if (const auto* text = control.GetComponentInChildren<engine::UIText>()) return text->text;
    return {};
}

/// The control's box in window pixels from the top-left corner: [x, y, w, h]; null when it is
/// not in front of the camera.
engine::Json WindowRect(const engine::Camera& camera, const engine::BoxCollider& box) {
    const engine::Transform& t = *box.GetTransform();
    const engine::Vector3 half = box.Size() * 0.5f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 local{box.Center().x + (corner & 1 ? half.x : -half.x),
                                    box.Center().y + (corner & 2 ? half.y : -half.y),
                                    box.Center().z + (corner & 4 ? half.z : -half.z)};
        const engine::Vector3 s = camera.WorldToScreenPoint(t.TransformPoint(local));
        if (s.z <= 0.0f) return nullptr;
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    const float height = static_cast<float>(camera.PixelHeight());
    return {std::lround(x0), std::lround(height - y1), std::lround(x1 - x0), std::lround(y1 - y0)};
}

}  // namespace

void TraceRecorder::WatchControls() {
    const engine::Renderer* renderer = GetWorld().GetSystem<engine::Renderer>();
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!renderer || !renderer->HasScreen() || !camera) return;
    std::map<int, std::string> now;
    for (InteractableButton* control : GetWorld().FindObjectsOfType<InteractableButton>()) {
        const engine::GameObject& object = *control->GetGameObject();
        const auto* box = object.GetComponent<engine::BoxCollider>();
        if (!box || !object.ActiveInHierarchy()) continue;
        const engine::Json rect = WindowRect(*camera, *box);
        if (rect.is_null()) continue;
        engine::Json fields = {{"id", object.Name()}, {"label", ControlLabel(object)}, {"rect", rect},
                               {"pressable", box->Enabled() && control->AcceptsPresses()}};
        std::string line = fields.dump();
        const int id = object.GetInstanceID();
        if (shownControls[id] != line) Write("control", fields);
        now[id] = std::move(line);
    }
    // Sliders: the track's box, the knob's and the value, so a drag can be aimed.
    for (VolumeSlider* slider : GetWorld().FindObjectsOfType<VolumeSlider>()) {
        const engine::GameObject& object = *slider->GetGameObject();
        const auto* box = object.GetComponent<engine::BoxCollider>();
        const auto* knob = slider->knob ? slider->knob->GetComponent<engine::BoxCollider>() : nullptr;
        if (!box || !knob || !object.ActiveInHierarchy()) continue;
        const engine::Json rect = WindowRect(*camera, *box);
        const engine::Json knobRect = WindowRect(*camera, *knob);
        if (rect.is_null() || knobRect.is_null()) continue;
        const engine::Json fields = {{"id", object.Name()}, {"kind", "slider"}, {"rect", rect}, {"knob", knobRect},
                                     {"value", std::lround(slider->Value() * 100.0f) / 100.0}, {"pressable", true}};
        std::string line = fields.dump();
        const int id = object.GetInstanceID();
        if (shownControls[id] != line) Write("control", fields);
        now[id] = std::move(line);
    }
    for (const auto& [id, line] : shownControls) {
        if (!line.empty() && !now.contains(id)) {
            Write("control", {{"id", engine::Json::parse(line)["id"]}, {"hidden", true}});
        }
    }
    shownControls = std::move(now);
}

void TraceRecorder::WatchPanelsUnder(const engine::Transform* root, int depth) {
    // The root's children are at depth 0, so the search looks four levels down. A null root is
    // accepted.
    if (!root || depth > 3) return;
    for (engine::Transform* child : root->Children()) {
        engine::GameObject& object = *child->GetGameObject();
        const std::string& name = object.Name();
        if (IsPanel(name)) {
            // The set of seen ids keeps a panel from being listed again in later frames. The
            // search does not go below a panel, so nested panels show up as texts of the outer
            // one.
            if (seenPanels.insert(object.GetInstanceID()).second) shownPanels.push_back({&object, "", 0});
            continue;
        }
        WatchPanelsUnder(child, depth + 1);
    }
}

}  // namespace tower
