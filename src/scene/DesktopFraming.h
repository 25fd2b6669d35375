#pragma once
// What the desktop camera shows by default, for any window shape: in the menus the whole menu
// (its panels and the menu bar's page) facing the camera; in a match the tower, tall enough to
// play; on the scoring board and the result the central panel with the round-end page. The view
// is fitted again when the game moves to another of these, when the menu page changes and when
// the window changes shape, and when a panel comes; in between the player may orbit and zoom freely.
//
// The simulated head follows the camera, so the head-locked panels (the turn's timer, popups)
// keep their place on screen; the legend at the bottom of the view names the controls.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <vector>

namespace engine {
class Camera;
class OrbitCamera;
class TextMesh;
}  // namespace engine

namespace xr {
class ScriptedHeadset;
}

namespace tower {

class DesktopPointer;

class DesktopFraming final : public engine::Component {
public:
    enum class View { None, Menu, Match, Result };

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::OrbitCamera> orbit;
    engine::Ref<engine::TextMesh> legend;
    /// The line under the turn banner that tells a new player how to take a block: the hand's
    /// tip would hang outside the match's view.
    engine::Ref<engine::TextMesh> turnTip;
    xr::ScriptedHeadset* headset = nullptr;
    /// Tells whether the player has pressed a control yet (the menu's hint goes then).
    engine::Ref<DesktopPointer> pointer;

    /// Share of the window's height the tower takes at the default zoom.
    static constexpr float TowerShare = 0.5f;
    /// Half the width and depth of the table's middle where a level is built, and a tower's
    /// height above the table, metres: the edit page's view shows all of it.
    static constexpr engine::Vector3 BuildingArea{0.3f, 0.3f, 0.2f};
    /// Share of each half of the window that framed panels may fill.
    static constexpr float PanelMargin = 0.86f;

    /// The orbit distance at which every point lies inside `share` of the view of a camera
    /// with this vertical field of view (degrees) and aspect, looking at `target` from `rotation`.
    static float FitDistance(const std::vector<engine::Vector3>& points, engine::Vector3 target,
                             const engine::Quaternion& rotation, float fieldOfView, float aspect, float share);
    /// Which view the game's state asks for.
    static View ViewFor(const std::string& stateName);
    View CurrentView() const { return view; }

    void Update() override;
    void LateUpdate() override;

private:
    void Fit();
    /// The tip at the hand: how to choose in the menu, how to take a block on the first turn.
    void ShowHints();
    /// Raises the toasts' bottom place above the legend and any panel there (on the edit page,
    /// above the building area too).
    void PlaceToasts();
    static constexpr float ToastBand = 48.0f;  ///< pixels a toast's box needs, with room
    static constexpr float ToastGap = 6.0f;    ///< pixels between a toast and what is below it
    static constexpr float ToastHalfWidth = 0.3f;  ///< of the window's width, each side of its middle
    /// Corners of every panel at the rig's anchors (the round's points at the side one) and of the menu bar's page.
    std::vector<engine::Vector3> PanelCorners() const;
    /// Corners of the box where a level is built on the table.
    static std::vector<engine::Vector3> BuildingAreaCorners();
    /// Panels up at the rig's anchors: a panel that comes or goes asks for a new fit.
    int PanelCount() const;

    View view = View::None;
    std::string page;
    float aspect = 0.0f;
    int framesSinceChange = 0;
    int panelCount = 0;
    std::string hintKey;
    bool wasMyTurn = false;
    bool playedATurn = false;  ///< the local player has had a turn this match
};

}  // namespace tower
