#pragma once
// The game's main scene, built in code: the room (floor on "Ground", table on "Desk", light), the
// game's own objects and templates, the backend clients (lobby, levels, level camera), the extra
// block types of the shipped levels, and on the desktop a camera over the table with the mouse
// pointer that steers the wand.

#include <filesystem>
#include <memory>
#include <string>

#include "SceneSettings.h"
#include "pieces/Pieces.h"
#include "platform/engine/device/DeviceInfo.h"
#include "platform/engine/math/Vector3.h"
#include "platform/rooms/ClientSettings.h"
#include "platform/xr/CameraRig.h"
#include "services/BackendConfig.h"

namespace engine {
class Camera;
class Settings;
class World;
}  // namespace engine

namespace xr {
class DesktopHeadset;
class ScriptedHeadset;
}

namespace tower {

struct MainSceneDef {
    SceneSettings settings;
    rooms::ClientSettings rooms;
    BackendConfig backend;
    engine::DeviceInfo device;
    std::filesystem::path dataFolder;
    std::shared_ptr<engine::Settings> localSettings;
    /// Without the backend clients the scene only holds the room, the tower's templates and the
    /// level camera (the level generator's scene).
    bool withBackend = true;
    /// The simulated headset: the mouse turns the head, keys move and close the hands.
    bool vrSim = false;
};

struct MainScene {
    /// Centre of the table top, metres; the seats face each other across it along z.
    static constexpr engine::Vector3 TableTop{0.0f, 0.8f, 0.5f};
    static constexpr engine::Vector3 TableSize = pieces::Desk.size;
    static constexpr engine::Vector3 Seat0{0.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 Seat1{0.0f, 0.0f, 1.0f};
    /// Where the menu bar stands: at seat 0's edge of the table, metres.
    static constexpr engine::Vector3 MenuBarPosition{0.0f, 0.8f, 0.2f};
    /// Where the controls legend hangs in front of the desktop camera, metres.
    static constexpr engine::Vector3 DesktopLegend{0.0f, -0.106f, 0.2f};
    /// Where the turn banner hangs in front of the desktop camera, metres.
    static constexpr engine::Vector3 DesktopBanner{0.0f, 0.098f, 0.2f};
    /// Where the line under the turn banner hangs (how to take a block, on the first turn).
    static constexpr engine::Vector3 DesktopTurnTip{0.0f, 0.084f, 0.2f};
    /// Where the head-locked panels hang in front of the desktop camera, metres.
    static constexpr engine::Vector3 DesktopFrontUi{-0.38f, 0.02f, xr::FrontUiDistance};
    /// Where popups hang from those panels' anchor on the desktop: under the timer, left of the
    /// tower, and how much smaller than in the headset they are drawn there.
    static constexpr engine::Vector3 DesktopPopup{-0.02f, -0.06f, 0.0f};
    static constexpr float DesktopPopupScale = 0.6f;
    /// The simulated headset's legend of its controls, a localized key: two lines, each narrower
    /// than a 4:3 window's view at the legend's distance.
    static constexpr const char* VrSimLegendKey = "HeadsetLegend";
    /// Metres: how wide the simulated headset's legend may be, 0.5 m from the eye (a 4:3 view
    /// is 0.77 m wide there).
    static constexpr float VrSimLegendWidth = 0.7f;
    /// The simulated headset's eyes (tracking space at seat 0, metres): a step back from the
    /// table's edge, so the menu pages and the tower share the view.
    static constexpr engine::Vector3 VrSimHeadPosition{0.0f, 1.55f, -0.2f};
    /// The simulated headset's vertical field of view, degrees: a headset's, so the panels round
    /// the menu are in view together as they are in a headset.
    static constexpr float VrSimFieldOfView = 90.0f;
    /// Degrees across the simulated headset's view at least: what the vertical field spans across
    /// a 16:9 window (2 atan(16/9 tan 45)).
    static constexpr float VrSimHorizontalFieldOfView = 121.28f;
    /// Degrees the menu page sits below the middle of the view at start.
    static constexpr float VrSimMenuBelowMiddle = 17.0f;
    /// Where the controls legend hangs in front of the simulated headset's eyes, metres: low in
    /// the view, below the menu page and the hand's hint.
    static constexpr engine::Vector3 VrSimLegend{0.0f, -0.4f, 0.5f};
    static constexpr engine::Vector3 BlockDispenserPosition{0.3f, 0.8135f, 0.45f};
    static constexpr engine::Vector3 TargetDispenserPosition{0.3f, 0.8205f, 0.6f};
    /// Picture size of the level camera, pixels.
    static constexpr int PhotoSize = 256;

    engine::Camera* desktopCamera = nullptr;
    xr::ScriptedHeadset* headset = nullptr;
    /// The simulated headset, with --vr-sim.
    xr::DesktopHeadset* simulated = nullptr;

    /// Degrees down the simulated headset looks at start: between the main menu page and the
    /// tower, with the page still in view.
    static float VrSimStartPitch(const engine::World& world);
    /// The whole game scene.
    static MainScene Build(engine::World& world, const MainSceneDef& def);
    /// Floor, table and light.
    static void BuildRoom(engine::World& world);
    /// The block types beyond the game's own "Block".
    static void RegisterBlockTemplates(engine::World& world);
    /// The edit page's dispensers of blocks and of the bear, beside the tower.
    static void BuildEditTable(engine::World& world);
    /// The camera that photographs the tower for a level's picture, named "LevelCamera".
    static void BuildLevelCamera(engine::World& world);
};

}  // namespace tower
