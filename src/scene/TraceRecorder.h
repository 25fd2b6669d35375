#pragma once
// Writes what happens in a game as one JSON object a line, for bots and end-to-end tests:
// state changes (by state class), panels and popups with their texts, the controls a window
// shows with their rectangles (so a test can click them), turn changes, removals,
// the turn banner's line as it changes ({"event":"banner","text":LINE}), round results, the
// match result, the level list and its pictures as they arrive, every sound
// the device starts (with the device clock, also given on every line), every fingertip press
// ({"event":"press","hand":"left"|"right","id":CONTROL}), every grab and release of a hand
// ({"event":"grab"|"release","hand":"left"|"right","object":NAME}), and every log line
// (backend requests, statistics).

#include <fstream>
#include <map>
#include <iosfwd>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/json/Json.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/log/Log.h"
#include "platform/xr/Controller.h"

namespace engine {
class GameObject;
class TextMesh;
class Transform;
}  // namespace engine
namespace rooms {
class Player;
}

namespace tower {

class BaseGameState;

class TraceRecorder final : public engine::Component {
public:
    /// Opens (truncates) the file; false and a logged error when it cannot be written.
    bool Open(const std::string& file);
    /// Also print each round's winner and the match result here (none: nothing printed).
    std::ostream* summary = nullptr;

    /// Adds one line: {"t": seconds, "event": event, ...fields}.
    void Write(const std::string& event, engine::Json fields = engine::Json::object());

    /// "left" or "right", as the press, grab and release lines name a hand.
    static const char* HandLabel(xr::Hand hand);

    /// "Robot" for none, else the actor number.
    static engine::Json PlayerLabel(const rooms::Player* player);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Json TowerPoses();
    void OnRoundEnded(rooms::Player* winner);
    void OnPress(xr::Hand hand, const std::string& control);
    void Summarise(const std::string& event, const engine::Json& fields) const;
    void WatchLevels();
    void OnStateEntered(const BaseGameState& entered);
    /// Writes the states entered since the last frame, then the one active now.
    void WatchState();
    void NoteState(const std::string& name);
    void WatchTurn();
    /// Writes the blocks gone since the last look; `stateSeen` and `levelSeen` are the state and
    /// round of the frame they were last seen in.
    void WatchBlocks(const std::string& stateSeen, int levelSeen);
    void WatchPanels();
    /// With a window: each control's window rectangle as it shows, moves or goes.
    void WatchControls();
    /// On the local player's turn, with a window: where each block the camera sees can be
    /// clicked. False when no block can be hit yet.
    bool WriteBlocksOnScreen();
    void WatchOwnTurn();
    /// What each hand's interactor holds, as grab and release lines.
    void WatchGrabs();
    /// The desktop view's turn banner, each time its line changes.
    void WatchBanner();
    void WatchPanelsUnder(const engine::Transform* root, int depth);
    static std::string Texts(const engine::GameObject& panel);
    void WritePanel(const engine::GameObject& panel);
    void ForwardLog();
    engine::Json TurnLabel() const;

    std::ofstream out;
    std::unique_ptr<engine::LogCapture> capture;
    size_t forwarded = 0;
    bool subscribed = false;
    std::string state;
    std::string previousState;
    std::vector<std::string> statesEntered;  ///< since the last frame, in order
    std::string turn;
    engine::Ref<engine::TextMesh> banner;
    std::string bannerLine;
    engine::Json lastTurn;      ///< before the latest change: the removal's author
    struct ShownPanel {
        engine::Ref<engine::GameObject> panel;
        std::string written;  ///< texts as last written
        int frames = 0;
    };
    /// Panels still up; their texts may be filled in after the frame they appear in.
    std::vector<ShownPanel> shownPanels;
    std::set<int> blocks;
    /// Each piece's pose when it last moved, and when that was (unscaled seconds), by view id.
    struct SettledPiece {
        engine::Vector3 position;
        double since = 0.0;
    };
    std::map<int, SettledPiece> settledPieces;
    std::set<int> seenPanels;
    std::map<int, std::string> shownControls;
    bool wasOwnTurn = false;
    bool blocksDue = false;  ///< instance id -> its line as last written
    int level = -1;
    int levelCount = -1;
    int roundsSeen = 0;  ///< round results since the local player joined
    int levelPictures = -1;
    int previousLevel = -1;
    struct Held {
        engine::Ref<engine::GameObject> object;
        std::string name;  ///< as written at the grab, for the release of a piece gone since
    };
    std::map<int, Held> held;  ///< by hand: 0 left, 1 right
};

}  // namespace tower
