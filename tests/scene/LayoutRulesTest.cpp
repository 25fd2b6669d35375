// The layout rules of the desktop view on every screen a player meets, by geometry: each visible
// panel, text line and (in a match) the tower projected through the camera, at three window
// shapes and in both languages. A whole match against the robot runs on a real room server whose
// clock follows the frames, so every screen is reached in game time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/BaseGameState.h"
#include "game/GameController.h"
#include "game/GameModel.h"
#include "game/LevelMgr.h"
#include "game/Spawner.h"
#include "game/TurnMgr.h"
#include "localization/LocalizationContent.h"
#include "localization/VEKLocalization.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/GlyphAtlas.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEffect.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextLayout.h"
#include "platform/engine/render/TextMesh.h"
#include "framework/Toast.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UIImage.h"
#include "platform/engine/ui/UIText.h"
#include "platform/rooms/Client.h"
#include "platform/rooms/Server.h"
#include "game/HeadsetPlayer.h"
#include "game/Wand.h"
#include "interaction/HandEvents.h"
#include "interaction/HandModel.h"
#include "interaction/HintRender.h"
#include "interaction/InteractableButton.h"
#include "scene/DesktopFraming.h"
#include "scene/EditMode.h"
#include "scene/HandPlayer.h"
#include "scene/HandSteering.h"
#include "SteeredHand.h"
#include "scene/DesktopPointer.h"
#include "scene/MainScene.h"
#include "scene/Workbench.h"
#include "ui/MenuBar.h"

namespace tower {
namespace {

using TelvarEngine::Localization::Language;
using TelvarEngine::Localization::VEKLocalization;

constexpr float Frame = 1.0f / 60.0f;

struct WindowSize {
    int width, height;
};
// Two sizes share the 16:9 shape at different pixel counts, and the third is 4:3, so both a change
// of scale and a change of shape are covered.
constexpr WindowSize Sizes[] = {{1280, 720}, {1600, 900}, {1024, 768}};
constexpr Language Languages[] = {Language::English, Language::Chinese};

// A screen rectangle, pixels from the bottom-left.
struct ScreenRect {
    std::string name;
    // Starts inside out, so the first point sets all four edges: after (300, 200) the box is
    // 300..300 by 200..200. A rectangle that got no point keeps y1 at -1e9, which StartMatch
    // relies on to tell that no tower stands yet.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool inFront = true;

    void Add(const engine::Camera& camera, engine::Vector3 world) {
        const engine::Vector3 s = camera.WorldToScreenPoint(world);
        // A point at or behind the camera has no usable pixel position, so one such point marks
        // the whole rectangle and CheckScreen reports it.
        inFront = inFront && s.z > 0.0f;
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
};

// Rectangles that touch or share up to one pixel do not count, which absorbs rounding. With x
// ranges 0..100 and 99.5..200 the shared width is 0.5, so they are apart; disjoint ranges give a
// negative width.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return w > 1.0f && h > 1.0f;
}

// Builds the whole scene against a real room server and steps both together. VisibleItems, Tower
// and BuildingArea turn what is drawn into screen rectangles, and CheckScreen compares them with
// the window and with one another. The other helpers play the match as a person would, to reach
// the next screen.
class LayoutRules : public ::testing::Test {
protected:
    void SetUp() override {
        rooms::ServerSettings settings;
        // Reads the member at the time of the call, so the server's time moves when Step moves
        // `now`.
        settings.clock = [this] { return now; };
        server = std::make_unique<rooms::Server>(settings);
        // The server has to listen before the scene is built, because the port it was given goes
        // into the scene's definition below.
        ASSERT_TRUE(server->Listen("127.0.0.1", 0));
        input = world.AddSystem<engine::Input>();
        MainSceneDef def;
        def.backend.address = "https://127.0.0.1:9/";  // no backend: the screens stand without one
        def.dataFolder = std::filesystem::temp_directory_path() / "blocktower-layout-test";
        def.rooms.serverHost = "127.0.0.1";
        def.rooms.serverPort = server->Port();
        def.settings.winScreenTimeout = 4.0f;
        def.vrSim = vrSim;
        scene = MainScene::Build(world, def);
        Step(1);
        auto* store = world.FindObjectOfType<VEKLocalization>(true);
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(TelvarEngine::Localization::LocalizationContent::LoadInto(
                      *store, TelvarEngine::Localization::LocalizationContent::DefaultFolder()),
                  2);
        ASSERT_TRUE(VEKLocalization::ChangeLanguage(world, Language::English));
        Step(10);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock, the server and the world advance together by one frame, so a timeout on
            // the server and a timer in the game agree: 60 steps are one second for both, however
            // long they really take.
            now += Frame;
            server->Service(0);
            world.Step(Frame);
        }
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The default of 3000 frames is 50 seconds of game time, and the 600 used by many callers
        // is ten. The condition is asked again after the loop, so it must be free of side effects.
        for (int i = 0; i < maxFrames && !done(); ++i) Step(1);
        return done();
    }

    std::string State() const {
        // With no active state the name is empty, which equals none of the states the tests wait
        // for.
        const BaseGameState* state = GameModel::Instance(world)->ActiveGameState();
        return state ? state->ToString() : "";
    }
    bool MyTurn() const {
        const rooms::Client* client = rooms::Client::Of(world);
        // The state is asked first, so the turn manager is consulted only during play and only
        // once a client exists.
        return State() == "PlayingGameState" && client && TurnMgr::Instance(world)->ShouldPlay(client->LocalPlayer());
    }

    /// Every backdrop of a panel or page, the round's points, and each line of 3D text that rides
    /// with the camera (banner, how-to line, legend).
    std::vector<ScreenRect> VisibleItems() const {
        const engine::Camera& camera = *scene.desktopCamera;
        std::vector<ScreenRect> out;
        for (const engine::UIImage* image : world.FindObjectsOfType<engine::UIImage>()) {
            const engine::GameObject& object = *image->GetGameObject();
            // Panels are found by the name of their background image; other images are passed
            // over, since they are not panel outlines.
            if (object.Name() != "Frame" && object.Name() != "Backdrop") continue;
            const auto* canvas = object.GetComponentInParent<engine::Canvas>();
            // An image without a canvas above it counts as shown; a canvas that exists but is
            // disabled hides it.
            if (!image->Enabled() || !object.ActiveInHierarchy() || (canvas && !canvas->Enabled())) continue;
            engine::Vector3 corners[4];
            image->WorldCorners(corners);
            // A menu page's backdrop lies on its board; the page names it.
            const engine::Transform* owner = object.GetTransform()->Parent();
            if (owner->GetGameObject()->Name() == "Board") owner = owner->Parent();
            ScreenRect r{owner->GetGameObject()->Name()};
            // All four corners are projected, because a panel turned away from the camera is no
            // longer a rectangle on screen; the box encloses whatever shape it takes.
            for (const engine::Vector3& c : corners) r.Add(camera, c);
            out.push_back(r);
        }
        for (const engine::UIText* text : world.FindObjectsOfType<engine::UIText>()) {
            const engine::GameObject& object = *text->GetGameObject();
            if (object.Name() != "Number" || !object.ActiveInHierarchy() || text->text.empty()) continue;
            engine::Vector3 corners[4];
            text->WorldCorners(corners);
            // These numbers share one name, so an expected "points" is met by one of them, while
            // the window and overlap checks still cover them all.
            ScreenRect r{"points"};
            for (const engine::Vector3& c : corners) r.Add(camera, c);
            out.push_back(r);
        }
        for (const engine::TextMesh* mesh : world.FindObjectsOfType<engine::TextMesh>()) {
            const engine::GameObject& object = *mesh->GetGameObject();
            // Only direct children of the camera are taken, so text standing elsewhere in the
            // scene is left out.
            if (object.GetTransform()->Parent() != camera.GetTransform() || mesh->text.empty()) continue;
            // The text is laid out again with the mesh's own size, anchor and fit width, so the
            // rectangle follows the glyphs themselves and not a nominal box.
            engine::TextStyle style;
            style.size = mesh->characterSize;
            style.anchor = mesh->anchor;
            style.fitWidth = mesh->fitWidth;
            const engine::TextLayoutResult layout = engine::LayoutText(*atlas, mesh->text, style);
            ScreenRect r{object.Name()};
            for (const engine::PlacedGlyph& g : layout.glyphs) {
                r.Add(camera, object.GetTransform()->TransformPoint({g.min.x, g.min.y, 0.0f}));
                r.Add(camera, object.GetTransform()->TransformPoint({g.max.x, g.max.y, 0.0f}));
            }
            // Without glyphs the rectangle would still be inside out and would fail the window
            // check for a line that draws nothing.
            if (!layout.glyphs.empty()) out.push_back(r);
        }
        // A toast's box as it is drawn on the window (its rectangle counts from the top).
        const auto* toast = world.FindObjectOfType<TelvarEngine::Toast>();
        if (checkToast && toast && toast->IsVisible()) {
            engine::TextStyle style;
            style.size = static_cast<float>(TelvarEngine::Toast::DefaultFontSize);
            const engine::Vector2 text = engine::LayoutText(*atlas, toast->Text(), style).size;
            const float height = static_cast<float>(camera.PixelHeight());
            const TelvarEngine::GuiRect box = TelvarEngine::Toast::Place(
                toast->GetPosition(), text.x + 12.0f, text.y + 12.0f, camera.PixelWidth(), camera.PixelHeight(), toast->BottomClear());
            // Flips the box to count from the bottom like the other items: in a window 720 high, a
            // box at y 600 with height 40 becomes 80..120.
            out.push_back({"Toast", box.x, height - box.y - box.height, box.x + box.width, height - box.y});
        }
        return out;
    }

    /// The tower's pieces through the camera.
    ScreenRect Tower() const {
        ScreenRect r{"tower"};
        for (const char* tag : {"BlockItem", "Target"}) {
            for (const engine::GameObject* piece : world.FindGameObjectsWithTag(tag)) {
                // A piece about to be destroyed can still be found by its tag, so it is left out
                // here; otherwise a block already removed would stretch the tower's rectangle.
                if (piece->IsDestroyPending() || !piece->ActiveInHierarchy()) continue;
                for (const engine::MeshRenderer* mesh : piece->GetComponentsInChildren<engine::MeshRenderer>()) {
                    if (!mesh->Enabled()) continue;
                    const engine::Bounds b = mesh->WorldBounds();
                    // The three bits of the index choose the signs: corner 5 is binary 101, which
                    // gives +x, -y, +z. Together the eight values visit each corner of the box
                    // once.
                    for (int corner = 0; corner < 8; ++corner) {
                        r.Add(*scene.desktopCamera, b.center + engine::Vector3{corner & 1 ? b.extents.x : -b.extents.x,
                                                                             corner & 2 ? b.extents.y : -b.extents.y,
                                                                             corner & 4 ? b.extents.z : -b.extents.z});
                    }
                }
            }
        }
        return r;
    }

    /// Where a level is built on the table (its middle, a tower's height above it) through the camera.
    ScreenRect BuildingArea() const {
        ScreenRect r{"building area"};
        const engine::Vector3 half = DesktopFraming::BuildingArea;
        for (const float x : {-half.x, half.x}) {
            for (const float z : {-half.z, half.z}) {
                // The area reaches to both sides of the table's middle in x and z but only upwards
                // in y, so half.y is its full height above the table top.
                for (const float y : {0.0f, half.y}) r.Add(*scene.desktopCamera, MainScene::TableTop + engine::Vector3{x, y, z});
            }
        }
        return r;
    }

    /// What of the edit page's workbench is drawn: the tray, the dispensers and the pieces they hold.
    std::vector<std::string> WorkbenchShown() const {
        std::vector<std::string> shown;
        for (const char* name : {"PieceTray", "Spawner", "TargetSpawner"}) {
            const engine::GameObject* object = world.Find(name);
            if (!object) continue;
            for (const engine::MeshRenderer* mesh : object->GetComponentsInChildren<engine::MeshRenderer>()) {
                // One drawn mesh is enough, and the break keeps a name from being listed twice.
                // CheckScreen counts the entries, so a dispenser made of several meshes must still
                // add one.
                if (mesh->Enabled() && mesh->GetGameObject()->ActiveInHierarchy()) {
                    shown.push_back(name);
                    break;
                }
            }
        }
        for (const char* tag : {"BlockItem", "Target"}) {
            for (const engine::GameObject* piece : world.FindGameObjectsWithTag(tag)) {
                // Only pieces that Workbench calls spare are listed; blocks placed in a level
                // share the same tags and would upset the count.
                if (!piece->IsDestroyPending() && piece->ActiveInHierarchy() && Workbench::IsSpare(*piece)) {
                    shown.push_back("spare " + piece->Name());
                }
            }
        }
        return shown;
    }

    // "Canvas" is the name VisibleItems gives the hint, taken from the parent of its backdrop.
    static bool RidesWithThePlayer(const ScreenRect& r) { return r.name == "Canvas" || r.name == "ControlsLegend"; }

    static std::string Dump(const std::vector<ScreenRect>& items) {
        std::ostringstream out;
        for (const ScreenRect& r : items) out << "  " << r.name << " [" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]\n";
        return out.str();
    }

    /// At each window shape and in each language: what `screen` shows is whole inside the window
    /// and nothing lies over anything else; `expect` names what must be there.
    void CheckScreen(const std::string& screen, const std::vector<std::string>& expect, bool match, bool table = false) {
        // Three sizes in two languages make six layouts, and each takes five frames, so one call
        // uses up 30 frames, half a second of game time. Timers in a match keep running meanwhile,
        // which matters when a screen is shown for a short time. The camera is left at the last
        // size.
        for (const WindowSize size : Sizes) {
            for (const Language language : Languages) {
                std::ostringstream where;
                where << screen << ", " << size.width << "x" << size.height << ", "
                      << (language == Language::Chinese ? "Chinese" : "English");
                SCOPED_TRACE(where.str());
                scene.desktopCamera->SetPixelSize(size.width, size.height);
                ASSERT_TRUE(VEKLocalization::ChangeLanguage(world, language));
                Step(5);  // the view is fitted within three frames of a change
                std::vector<ScreenRect> items = VisibleItems();
                const std::vector<std::string> workbench = WorkbenchShown();
                if (table) {
                    EXPECT_EQ(workbench.size(), 5u) << "the tray, the rack and the stand and their two pieces: "
                                                   << ::testing::PrintToString(workbench);
                } else {
                    EXPECT_TRUE(workbench.empty()) << "the workbench is put away: " << ::testing::PrintToString(workbench);
                }
                // The list names what must be there and does not forbid more: an extra item passes
                // this step but is still held to the window and overlap checks below.
                for (const std::string& name : expect) {
                    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const ScreenRect& r) { return r.name == name; }))
                        << name << " is shown";
                }
                // In the desktop view the tower must take at least a third of the height, 240
                // pixels of 720 or 256 of 768. It then joins the items, so a panel lying over it
                // fails as well. The headset skips this, as its view is not fitted to the tower.
                if (match && !vrSim) {
                    const ScreenRect tower = Tower();
                    EXPECT_GE(tower.y1 - tower.y0, static_cast<float>(size.height) / 3.0f) << "the tower's share of the height";
                    items.push_back(tower);
                }
                // The building area is empty space on the edit page, yet it is treated as an item
                // so that no panel or toast covers the place where a level is built.
                if (table) items.push_back(BuildingArea());
                SCOPED_TRACE(Dump(items));
                for (size_t i = 0; i < items.size(); ++i) {
                    const ScreenRect& a = items[i];
                    EXPECT_TRUE(a.inFront) << a.name;
                    EXPECT_GE(a.x0, 0.0f) << a.name;
                    EXPECT_GE(a.y0, 0.0f) << a.name;
                    EXPECT_LE(a.x1, static_cast<float>(size.width)) << a.name;
                    EXPECT_LE(a.y1, static_cast<float>(size.height)) << a.name;
                    // Starting at i + 1 compares each pair once and never an item with itself.
                    for (size_t j = i + 1; j < items.size(); ++j) {
                        // In the headset the panels stand round the player, turned towards the
                        // eyes, where their outlines' boxes meet; what rides with the hand or the
                        // head (the hint, the legend) must still cover none of them.
                        if (vrSim && !RidesWithThePlayer(a) && !RidesWithThePlayer(items[j])) continue;
                        EXPECT_FALSE(Overlap(a, items[j])) << a.name << " overlaps " << items[j].name;
                    }
                }
            }
        }
        // The callers go on to compare shown texts with Localized(), so they get back the language
        // SetUp chose.
        ASSERT_TRUE(VEKLocalization::ChangeLanguage(world, Language::English));
    }

    /// Clicks the highest block the mouse can reach, as a person takes one.
    void ClickABlock() {
        const auto [block, point] = ReachableBlock();
        ASSERT_NE(block, nullptr) << "a block the mouse reaches";
        // The mouse moves before the button goes down, so the press lands on the block and not
        // where the pointer was last.
        input->MoveMouse(point);
        input->PressMouseButton(engine::MouseButton::Left);
        Step(15);
        input->ReleaseMouseButton(engine::MouseButton::Left);
    }

    /// Clicks a control's middle with the mouse, as a person presses it.
    void PressWithMouse(const std::string& name) {
        const engine::GameObject* control = world.Find(name);
        ASSERT_NE(control, nullptr) << name;
        const auto* box = control->GetComponent<engine::BoxCollider>();
        // Aims at the middle of the collider, which may lie away from the object's origin: its
        // local centre goes to world space first and then to the screen.
        const engine::Vector3 at = scene.desktopCamera->WorldToScreenPoint(box->GetTransform()->TransformPoint(box->Center()));
        input->MoveMouse({at.x, at.y});
        input->PressMouseButton(engine::MouseButton::Left);
        Step(1);
        input->ReleaseMouseButton(engine::MouseButton::Left);
        Step(5);
    }

    /// A match of one shipped level against the robot, up to the player's first turn.
    void StartMatch() {
        const auto text = engine::ReadFileText(std::filesystem::path(BLOCKTOWER_CONTENT_DIR) / "levels" / "level01.json");
        ASSERT_TRUE(text) << "a shipped level";
        GameRound round;
        round.round_id = 1;
        round.info = *text;
        // A list of one level makes a match of one round, so winning that round ends the match.
        // The list has to be set before the new game starts.
        LevelMgr::Instance(world)->roundLevels = {round};
        GameController::Instance(world)->StartNewGame();
        // It may be the player's turn before the pieces stand. With no piece the tower's y1 is
        // -1e9, so the second condition waits for them; the headset tests do not measure the tower
        // and skip it.
        ASSERT_TRUE(StepUntil([&] { return MyTurn() && (vrSim || Tower().y1 > 0.0f); })) << State();
    }

    std::string TextOf(const char* object) const {
        const engine::GameObject* found = world.Find(object);
        const auto* mesh = found ? found->GetComponent<engine::TextMesh>() : nullptr;
        // A missing object gives "(none)" and not an empty string, so a test that expects an empty
        // line also proves that the line's object is still there.
        return mesh ? mesh->text : "(none)";
    }
    // A key without a text comes back as itself, so a missing translation can be read in the
    // failure message.
    std::string Localized(const char* key) { return VEKLocalization::GetValueOf(world, key).value_or(key); }

    /// A block the mouse can reach and where to point at it (the highest such block).
    std::pair<engine::GameObject*, engine::Vector2> ReachableBlock() {
        engine::GameObject* best = nullptr;
        engine::Vector2 point;
        for (engine::GameObject* block : world.FindGameObjectsWithTag("BlockItem")) {
            const engine::Vector3 s = scene.desktopCamera->WorldToScreenPoint(block->GetTransform()->Position());
            // A block counts when the pointer, put on its centre, picks that same block. One
            // behind the camera is skipped first, and one hidden by another fails because the
            // other is picked.
            if (s.z <= 0.0f || DesktopPointer::BlockAt(world, *scene.desktopCamera, {s.x, s.y}) != block) continue;
            // Height is compared in the world, not on the screen; between equal heights the first
            // one found stays. With no candidate the block is null, and the callers check for
            // that.
            if (!best || block->GetTransform()->Position().y > best->GetTransform()->Position().y) best = block, point = {s.x, s.y};
        }
        return {best, point};
    }

    bool vrSim = false;
    double now = 100.0;
    // Members are destroyed from the last to the first, so the world and the room client in it go
    // before the server, and the server goes before the clock value it reads.
    std::unique_ptr<rooms::Server> server;
    engine::World world;
    engine::Input* input = nullptr;
    MainScene scene;
    std::unique_ptr<engine::GlyphAtlas> atlas = std::make_unique<engine::GlyphAtlas>(engine::Font::LoadDefault(32));
    bool checkToast = false;  ///< whether a shown toast counts among the screen's items
};

/// The same rules in the simulated headset, from the pose every start faces, with the hand's
/// fingertip pressing the controls.
class HeadsetLayoutRules : public LayoutRules {
protected:
    // Set in the constructor because GoogleTest runs SetUp afterwards, and the base SetUp passes
    // the flag on to the scene.
    HeadsetLayoutRules() { vrSim = true; }
    void SetUp() override {
        LayoutRules::SetUp();
        // The hand is added to a finished scene, then gets a second of game time before the first
        // check.
        steered.Add(world, input);
        Step(60);
    }
    // An ASSERT in a helper ends the helper and not the test, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop there too.
    void Poke(const std::string& name) {
        InteractableButton* found = nullptr;
        for (InteractableButton* control : world.FindObjectsOfType<InteractableButton>()) {
            if (control->GetGameObject()->Name() == name) found = control;
        }
        ASSERT_NE(found, nullptr) << name << " shows";
        ASSERT_TRUE(steered.hand->Poke(*found));
        ASSERT_TRUE(StepUntil([&] { return !steered.hand->Busy(); }, 900));
        // Checked before back(), which must not be called on an empty vector.
        ASSERT_FALSE(steered.presses.empty());
        EXPECT_EQ(steered.presses.back(), name);
    }
    bool HintShown() const {
        const auto hints = world.FindObjectsOfType<HintRender>();
        return std::any_of(hints.begin(), hints.end(), [](const HintRender* h) { return h->IsShown(); });
    }
    /// The right hand's model is drawn and no wand of the player's is out.
    bool HandOut() const {
        const engine::GameObject* right = world.Find("CustomHandRight");
        if (!right) return false;
        const auto renderers = right->GetComponentsInChildren<engine::MeshRenderer>();
        // all_of is true for an empty list, so a hand without a single mesh would pass as drawn
        // without the first condition.
        const bool drawn = !renderers.empty() && std::all_of(renderers.begin(), renderers.end(),
                                                            [](const engine::MeshRenderer* r) { return r->Enabled(); });
        for (const Wand* wand : world.FindObjectsOfType<Wand>()) {
            // The robot's wand is left out of account, since it exists in a match whether or not
            // the player's hand is shown.
            if (wand->GunIndex != Wand::RobotGunIndex) return false;
        }
        return drawn;
    }
    SteeredHand steered;
};

// Goes from the menu through the pages, a match and its result back to the menu in one run, since
// the hint's rule spans it: the first press removes the hint, and it must still be gone at the
// end.
TEST_F(HeadsetLayoutRules, EveryPanelIsWholeInViewFromTheStartPoseTheHandIsOutForControlsAndHintsGoWhenDone) {
    MenuBar* bar = MenuBar::Instance(world);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(HintShown()) << "the menu says how to choose";
    for (const HintRender* hint : HintRender::All(world)) {
        EXPECT_TRUE(hint->GetComponentInChildren<engine::LineRenderer>(true)->Enabled()) << "joined to the hand by its line";
    }
    CheckScreen("main menu", {"MainMenuPanel", "UserProfilePanel", "LeaderBoardPanel", "Canvas", "ControlsLegend"}, false);
    EXPECT_TRUE(HandOut());
    ASSERT_NO_FATAL_FAILURE(Poke("NewMatch"));
    ASSERT_EQ(bar->ShownPanel(), "LoadMenuPanel");
    EXPECT_FALSE(HintShown()) << "gone with the first press";
    CheckScreen("level page", {"LoadMenuPanel", "UserProfilePanel", "LeaderBoardPanel"}, false);
    bar->ShowSettingsPanel();
    CheckScreen("settings page", {bar->ShownPanel(), "UserProfilePanel", "LeaderBoardPanel"}, false);
    bar->ShowEditMenuPanel();
    Step(30);  // the dispensers hand out their first pieces
    CheckScreen("edit page", {"EditMenuPanel"}, false, true);
    bar->ShowMainMenuPanel();

    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Step(10);
    CheckScreen("match, your turn", {"TimePanel", "GamePopupPanel"}, true);
    EXPECT_FALSE(HintShown()) << "no menu hint over the tower";
    EXPECT_FALSE(HandOut()) << "the wand is in the hand";
    engine::GameObject* bear = world.FindWithTag("Target");
    ASSERT_NE(bear, nullptr);
    // Giving the target a velocity ends the round without aiming a shot: it rises a little, leaves
    // the table and brings on the scoring state within ten seconds of game time.
    bear->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 1.0f, -2.5f});
    ASSERT_TRUE(StepUntil([&] { return State() == "ScoringGameState"; }, 600)) << State();
    Step(30);
    CheckScreen("scoring board", {"ScoringPanel", "points"}, false);
    ASSERT_TRUE(StepUntil([&] { return State() == "FinishedGameState"; }, 600)) << State();
    Step(10);
    CheckScreen("result", {"WinnerPanel", "RoundEndPanel"}, false);
    EXPECT_TRUE(HandOut()) << "the finger that presses Play again and Main menu is seen";
    EXPECT_FALSE(HintShown());
    // Presses the result page's own control, so the way back to the menu is tested through the
    // finger and not by a direct call.
    ASSERT_NO_FATAL_FAILURE(Poke("MainMenu"));
    ASSERT_TRUE(StepUntil([&] { return bar->ShownPanel() == "MainMenuPanel"; }, 300)) << bar->ShownPanel();
    EXPECT_TRUE(HandOut());
    EXPECT_FALSE(HintShown()) << "the menu's hint stays gone once a control was pressed";
}

// Visits the screens in the order a player meets them, because later ones depend on earlier steps:
// the press on NewMatch removes the hint, and the robot's turn needs a real click on a block.
TEST_F(LayoutRules, EveryScreenFitsTheWindowWithNothingOverAnythingElseAndATallTower) {
    MenuBar* bar = MenuBar::Instance(world);
    ASSERT_NE(bar, nullptr);
    // A toast stays clear of the legend and the menu's pages.
    const auto* toast = world.FindObjectOfType<TelvarEngine::Toast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->BottomClear(), 0.0f) << "no toast yet: none is placed";
    TelvarEngine::Toast::MakeText(world, Localized("PressEscAgainToQuit"), 600.0f);
    // The toast gets its clearance during a frame, so one step has to pass before it is read.
    Step(1);
    EXPECT_GT(toast->BottomClear(), 0.0f) << "above the legend from the frame it came in";
    checkToast = true;
    CheckScreen("main menu", {"MainMenuPanel", "UserProfilePanel", "LeaderBoardPanel", "MainMenuPanel", "Canvas",
                              "ControlsLegend", "Toast"},
                false);
    // The first press (through the mouse, as a person's) takes the menu's hint away.
    Step(30);  // past the buttons' first debounce
    PressWithMouse("NewMatch");
    ASSERT_EQ(bar->ShownPanel(), "LoadMenuPanel");
    CheckScreen("level page", {"LoadMenuPanel", "UserProfilePanel", "LeaderBoardPanel"}, false);
    bar->ShowSettingsPanel();
    CheckScreen("settings page", {bar->ShownPanel(), "UserProfilePanel", "LeaderBoardPanel"}, false);
    bar->ShowEditMenuPanel();
    const auto* mode = world.FindObjectOfType<EditMode>();
    ASSERT_NE(mode, nullptr);
    // Waits for the pieces themselves and not for a fixed time, since the edit page check expects
    // exactly five workbench entries, two of them these pieces.
    ASSERT_TRUE(StepUntil([&] {
        return mode->blockDispenser && mode->blockDispenser->currentSpawn && mode->targetDispenser &&
               mode->targetDispenser->currentSpawn;
    })) << "the dispensers hand out their first pieces";
    // A toast stays clear of the building area too.
    TelvarEngine::Toast::MakeText(world, Localized("LevelSaved"), 600.0f);
    CheckScreen("edit page", {"EditMenuPanel", "ControlsLegend", "Toast"}, false, true);
    // From here on VisibleItems leaves a toast out, so one that is still showing does not affect
    // the match screens.
    checkToast = false;
    Step(2);
    EXPECT_EQ(TextOf("ControlsLegend"), Localized("EditLegend")) << "the legend says how the mouse carries a piece";
    bar->ShowMainMenuPanel();

    ASSERT_NO_FATAL_FAILURE(StartMatch());
    Step(10);
    // The match's greeting shows too, clear of the tower, the timer and the texts.
    CheckScreen("match, your turn", {"TurnBanner", "TurnTip", "TimePanel", "ControlsLegend", "GamePopupPanel"}, true);
    ClickABlock();
    // The turn must pass to the robot within 120 frames, two seconds of game time, after the
    // click.
    ASSERT_TRUE(StepUntil([&] { return TurnMgr::Instance(world)->IsRobotTurn; }, 120));
    CheckScreen("match, the robot's turn", {"TurnBanner", "ControlsLegend"}, true);

    // On the player's next turn the bear is pushed off: the round (and the one-round match) is theirs.
    ASSERT_TRUE(StepUntil([&] { return MyTurn(); }, 600));
    engine::GameObject* bear = world.FindWithTag("Target");
    ASSERT_NE(bear, nullptr);
    auto* body = bear->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetVelocity({0.0f, 1.0f, -2.5f});  // towards the player, off the table
    ASSERT_TRUE(StepUntil([&] { return State() == "ScoringGameState"; }, 600)) << State();
    Step(30);
    // A round this quick ends inside the greeting's four seconds: the board is checked once it has gone.
    ASSERT_TRUE(StepUntil([&] { return !world.Find("GamePopupPanel"); }, 600));
    CheckScreen("scoring board", {"ScoringPanel", "points"}, false);
    ASSERT_TRUE(StepUntil([&] { return State() == "FinishedGameState"; }, 600)) << State();
    Step(10);
    CheckScreen("result", {"WinnerPanel", "RoundEndPanel"}, false);
}

// What lies behind the round's scoring board (the last hit's sparks, the floor) does not show
// through it as faint puffs.
TEST_F(LayoutRules, NothingBehindTheScoringBoardShowsThroughIt) {
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    engine::GameObject* bear = world.FindWithTag("Target");
    ASSERT_NE(bear, nullptr);
    bear->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 1.0f, -2.5f});
    ASSERT_TRUE(StepUntil([&] { return State() == "ScoringGameState"; }, 600)) << State();
    Step(30);
    const engine::GameObject* panel = world.Find("ScoringPanel");
    ASSERT_NE(panel, nullptr);
    const auto* board = panel->GetTransform()->Find("Frame")->GetGameObject()->GetComponent<engine::UIImage>();
    ASSERT_NE(board, nullptr);
    constexpr int Width = 640, Height = 360;
    engine::Camera& camera = *scene.desktopCamera;
    // The image is captured at this size, so the camera has to match it for projected corners and
    // image pixels to agree.
    camera.SetPixelSize(Width, Height);
    // Fitting the view can move the camera, so the corners are read after these frames; read
    // earlier, they would describe the old view.
    Step(5);  // fitted to the window
    engine::Vector3 corners[4];
    board->WorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the board.
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    ScreenRect r{"board"};
    for (const engine::Vector3& c : corners) r.Add(camera, c);
    // A big bright burst a hand's breadth behind the board's middle.
    auto* puff = world.CreateGameObject("Puff")->AddComponent<engine::ParticleEffect>();
    // Goes on from the board's middle along the line of sight, so from the camera the puff lies
    // exactly behind it.
    puff->GetTransform()->SetPosition(middle + (middle - camera.GetTransform()->Position()).normalized() * 0.1f);
    // One particle without speed and with a long life stays where it is put, so the captured image
    // does not depend on chance or timing.
    puff->burstCount = 1;
    puff->startSpeed = 0.0f;
    puff->startSize = 0.3f;
    puff->startLifetime = 100.0f;
    auto* renderer = world.AddSystem<engine::Renderer>();
    // No frame is stepped between the two captures, so the puff is the one thing that can differ
    // between them.
    const auto without = renderer->Capture(world, camera, Width, Height);
    puff->Play();
    const auto with = renderer->Capture(world, camera, Width, Height);
    ASSERT_TRUE(with && without);
    int changed = 0;
    // Leaves out a fifth on each side, which keeps edges and corners out of the comparison: of a
    // board 300 pixels wide the middle 180 are compared.
    const float insetX = (r.x1 - r.x0) * 0.2f, insetY = (r.y1 - r.y0) * 0.2f;
    for (int y = static_cast<int>(r.y0 + insetY); y < static_cast<int>(r.y1 - insetY); ++y) {
        for (int x = static_cast<int>(r.x0 + insetX); x < static_cast<int>(r.x1 - insetX); ++x) {
            // Screen y counts from the bottom and image rows from the top, so y 0 is row 359.
            const engine::Color32 a = with->GetPixel(x, Height - 1 - y), b = without->GetPixel(x, Height - 1 - y);
            // The comparison applies to the whole sum and adds 0 or 1. A difference of 4 in each
            // channel makes 12 and is ignored; 13 counts as a changed pixel.
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
        }
    }
    EXPECT_EQ(changed, 0) << "pixels of the board lit by what is behind it";
}

// Follows the hint, the banner, the how-to line, the timer and the outline through the menu, the
// player's first turn, the robot's turn and the player's second turn, checking both that they
// appear and that they go.
TEST_F(LayoutRules, TurnAidsShowWhileTheyAreUsefulAndGoWhenTheirStepIsDone) {
    const auto hintShown = [&] {
        const auto hints = world.FindObjectsOfType<HintRender>();
        return std::any_of(hints.begin(), hints.end(), [](const HintRender* h) { return h->IsShown(); });
    };
    EXPECT_TRUE(hintShown()) << "the menu says how to choose";
    for (const HintRender* hint : HintRender::All(world)) {
        EXPECT_FALSE(hint->GetComponentInChildren<engine::LineRenderer>(true)->Enabled())
            << "no line to where a hand would be: the desktop shows none";
    }
    Step(30);
    PressWithMouse("NewMatch");
    EXPECT_FALSE(hintShown()) << "gone with the first press";
    MenuBar::Instance(world)->ShowMainMenuPanel();

    ASSERT_NO_FATAL_FAILURE(StartMatch());
    // The robot has no hand anyone sees: its wand is not drawn at all (least of all at the
    // player's seat, where it is made).
    int robotWands = 0;
    for (const Wand* wand : world.FindObjectsOfType<Wand>()) {
        if (wand->GunIndex != Wand::RobotGunIndex) continue;
        ++robotWands;
        for (const engine::MeshRenderer* r : wand->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            EXPECT_FALSE(r->Enabled()) << r->GetGameObject()->Name();
        }
    }
    // Proves that the loop above really looked at a wand; with none found its checks would pass
    // without testing a thing.
    EXPECT_EQ(robotWands, 1);
    // The turn's first frame already has its banner and its countdown.
    EXPECT_EQ(TextOf("TurnBanner"), Localized("YourTurn"));
    EXPECT_EQ(TextOf("TurnTip"), Localized("HintClickBlock"));
    std::vector<std::string> countdowns;
    for (const engine::UIText* text : world.FindObjectsOfType<engine::UIText>()) {
        // Hidden timers are skipped, and the count below must be one before front() is used.
        if (text->GetGameObject()->Name() == "LeftTime" && text->GetGameObject()->ActiveInHierarchy()) countdowns.push_back(text->text);
    }
    ASSERT_EQ(countdowns.size(), 1u) << "one timer";
    EXPECT_FALSE(countdowns.front().empty()) << "the countdown from the turn's first frame";
    const auto* pointer = scene.desktopCamera->GetGameObject()->GetComponent<DesktopPointer>();
    const auto [block, point] = ReachableBlock();
    ASSERT_NE(block, nullptr);
    input->MoveMouse(point);
    Step(2);
    EXPECT_EQ(pointer->Outlined(), block) << "the block under the mouse is outlined on the player's turn";

    ClickABlock();
    ASSERT_TRUE(StepUntil([&] { return TurnMgr::Instance(world)->IsRobotTurn; }, 120));
    EXPECT_EQ(TextOf("TurnBanner"), Localized("RobotTurn"));
    EXPECT_EQ(TextOf("TurnTip"), "") << "the first turn's line went with it";
    // Asks again for a reachable block because the click may have changed the tower. The mouse
    // then rests on a real block, so a missing outline is due to the turn and not to an empty
    // spot.
    const auto [other, at] = ReachableBlock();
    ASSERT_NE(other, nullptr);
    input->MoveMouse(at);
    Step(2);
    EXPECT_EQ(pointer->Outlined(), nullptr) << "nothing is outlined on the robot's turn";

    ASSERT_TRUE(StepUntil([&] { return MyTurn(); }, 600));
    Step(2);
    EXPECT_EQ(TextOf("TurnBanner"), Localized("YourTurn"));
    EXPECT_EQ(TextOf("TurnTip"), "") << "shown on the first turn only";
}

TEST_F(LayoutRules, TheMenuSaysSigningInUntilTheBootstrapHasReallyFailed) {
    // Nobody listens at the backend's address: every request of the bootstrap fails, after its
    // retries.
    const engine::GameObject* status = world.Find("LoginStatus");
    ASSERT_NE(status, nullptr);
    const auto* line = status->GetComponent<engine::UIText>();
    EXPECT_EQ(line->text, Localized("SigningIn"));
    const std::string failed = Localized("LoginFailed");
    std::vector<std::string> shown;
    // The limit is 60 seconds of real time: failing requests take real time, while Step only
    // advances the game's clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line->text != failed && std::chrono::steady_clock::now() < end) {
        // Records a text when it differs from the last one, so thousands of equal frames leave one
        // entry. The loop ends on the failure text before recording it, which is why the expected
        // list holds the signing-in line alone.
        if (shown.empty() || shown.back() != line->text) shown.push_back(line->text);
        Step(1);
    }
    EXPECT_EQ(line->text, failed) << "the failure once the bootstrap has ended without an account";
    EXPECT_EQ(shown, std::vector<std::string>{Localized("SigningIn")}) << "nothing else on the way";
}

}  // namespace
}  // namespace tower

namespace tower {
namespace {

// Needs neither a room server nor a hand, so it builds its own world instead of using the fixture,
// and measures the legend by its glyphs.
TEST(HeadsetLayout, TheControlsLegendIsInThePlayersLanguageAndWholeInTheWindowAtEveryShape) {
    engine::World world;
    world.AddSystem<engine::Input>();
    MainSceneDef def;
    def.backend.address = "https://127.0.0.1:9/";
    def.dataFolder = std::filesystem::temp_directory_path() / "blocktower-headset-layout-test";
    def.vrSim = true;
    const MainScene scene = MainScene::Build(world, def);
    world.Step(Frame);
    auto* store = world.FindObjectOfType<VEKLocalization>(true);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(TelvarEngine::Localization::LocalizationContent::LoadInto(
                  *store, TelvarEngine::Localization::LocalizationContent::DefaultFolder()),
              2);
    const engine::GameObject* legend = world.Find("ControlsLegend");
    ASSERT_NE(legend, nullptr);
    const auto* mesh = legend->GetComponent<engine::TextMesh>();
    engine::GlyphAtlas atlas(engine::Font::LoadDefault(32));
    std::vector<std::string> texts;
    for (const Language language : Languages) {
        ASSERT_TRUE(VEKLocalization::ChangeLanguage(world, language));
        // The legend takes up the new language during a frame, so its text is read after one step.
        world.Step(Frame);
        // A missing translation becomes an empty string and fails the next check, so an empty
        // legend cannot match an empty expectation.
        const std::string expected = VEKLocalization::GetValueOf(world, MainScene::VrSimLegendKey).value_or("");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(mesh->text, expected);
        texts.push_back(mesh->text);
        engine::TextStyle style;
        style.size = mesh->characterSize;
        style.anchor = mesh->anchor;
        style.fitWidth = mesh->fitWidth;
        // Laid out once per language; the window sizes below change how the glyphs are projected,
        // not how they are laid out.
        const engine::TextLayoutResult layout = engine::LayoutText(atlas, mesh->text, style);
        ASSERT_FALSE(layout.glyphs.empty());
        for (const WindowSize size : Sizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                         (language == Language::Chinese ? ", Chinese" : ", English"));
            scene.desktopCamera->SetPixelSize(size.width, size.height);
            ScreenRect r{"legend"};
            for (const engine::PlacedGlyph& g : layout.glyphs) {
                r.Add(*scene.desktopCamera, legend->GetTransform()->TransformPoint({g.min.x, g.min.y, 0.0f}));
                r.Add(*scene.desktopCamera, legend->GetTransform()->TransformPoint({g.max.x, g.max.y, 0.0f}));
            }
            EXPECT_TRUE(r.inFront);
            EXPECT_GE(r.x0, 0.0f);
            EXPECT_GE(r.y0, 0.0f);
            EXPECT_LE(r.x1, static_cast<float>(size.width));
            EXPECT_LE(r.y1, static_cast<float>(size.height));
        }
    }
    // Guards against both languages holding the same text, which the comparison inside the loop
    // would accept.
    EXPECT_NE(texts.front(), texts.back()) << "each language its own";
}

}  // namespace
}  // namespace tower
