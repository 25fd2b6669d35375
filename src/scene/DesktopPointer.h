#pragma once
// The desktop's way to play. The menus' controls light up under the mouse and a left click
// presses them, through the same press a fingertip makes; a slider's knob follows the mouse
// while the button is held after a press on its track. A left click on a block sends the
// wand's tip into it, as a hand would, and keeps it there while the button is held (or until the block is gone); on release
// the wand goes back to rest above the player's edge of the table. On the edit page the mouse
// carries a block (or the bear) instead: press on it, move it over the table or the tower, turn
// it a quarter with R, release to let it down.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace engine {
class Camera;
class Input;
class GameObject;
class World;
}  // namespace engine

namespace xr {
class ScriptedHeadset;
}

namespace tower {

class InteractableButton;
class VolumeSlider;

class DesktopPointer final : public engine::Component {
public:
    /// Wand rest position, metres: right of seat 0, low over the table's corner, where neither
    /// the wand nor the tip beside the hand covers the tower or the menu.
    static constexpr engine::Vector3 RestPosition{0.62f, 0.86f, 0.22f};

    engine::Ref<engine::Camera> camera;
    xr::ScriptedHeadset* headset = nullptr;

    /// The block under a screen point (pixels, bottom-left origin), if any; with `orTarget` the
    /// bear counts too.
    static engine::GameObject* BlockAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen,
                                       bool orTarget = false);
    /// The control (menu button, level slot) under a screen point, if any.
    static InteractableButton* ControlAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen);
    /// The volume slider (its track or knob) under a screen point, if any.
    static VolumeSlider* SliderAt(engine::World& world, const engine::Camera& camera, engine::Vector2 screen);
    /// The slider being dragged, while the button is held.
    VolumeSlider* Dragged() const { return dragged.Get(); }
    /// The control under the mouse now.
    InteractableButton* PointedControl() const { return pointedControl.Get(); }
    /// How many clicks a control has taken.
    int Presses() const { return presses; }
    /// The piece being carried on the edit page.
    engine::GameObject* Carried() const { return carried.Get(); }
    /// The block outlined under the mouse, if any.
    engine::GameObject* Outlined() const { return outlined.Get(); }
    /// The block the wand is sent into, while the button is held.
    engine::GameObject* Pointed() const { return pointed.Get(); }

    void Update() override;

private:
    /// Lights the control under the mouse and presses it on a click; true when it took the click.
    bool PointAtControls(const engine::Input& input);
    /// Starts, follows and ends a slider's drag; true when the click is the slider's.
    bool DragSlider(const engine::Input& input);
    /// On the player's turn the block under the mouse is outlined (and nothing otherwise).
    void OutlineBlockUnder(const engine::Input& input);
    void Rest();
    void Carry(const engine::Input& input, bool clickTaken);
    void Drop();
    engine::Ref<engine::GameObject> pointed;
    engine::Ref<InteractableButton> pointedControl;
    engine::Ref<VolumeSlider> dragged;
    engine::Ref<engine::GameObject> outlined;
    bool sent = false;
    double sendUntil = 0.0;  ///< game time until which a click keeps the wand in its block
    int presses = 0;
    engine::Ref<engine::GameObject> carried;
    float carriedYaw = 0.0f;  ///< degrees
};

}  // namespace tower
