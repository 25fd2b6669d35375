#pragma once
// The headset's camera rig in the scene: the tracking-space root with the head (eye camera
// anchor) and the two controllers under it, laid out and named as each headset family's rig is.
// Its children follow the headset's tracking every frame.

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "HeadsetSource.h"

namespace engine {
class World;
class GameObject;
class Transform;
}  // namespace engine

namespace xr {

enum class RigLayout {
    /// "Head/BothEye/[FrontUI]", "ControllerManager/PvrController0|1/gripTrans"
    Pico,
    /// "TrackingSpace/CenterEyeAnchor/[FrontUI]", "TrackingSpace/Left|RightHandAnchor",
    /// "CustomHandLeft|Right/gripTrans"
    Quest,
};

/// Scene names of the rig objects, by which the game's player rigs find them.
inline constexpr std::string_view PicoRigName = "PicoCameraRig";
inline constexpr std::string_view QuestRigName = "QuestCameraRig";
/// Distance of the "[FrontUI]" anchor in front of the eyes, metres.
inline constexpr float FrontUiDistance = 0.8f;

class CameraRig final : public engine::Component {
public:
    /// Builds a rig at the origin of the world (its play area).
    static CameraRig* Build(engine::World& world, RigLayout layout);

    RigLayout Layout() const { return layout; }
    engine::Transform* Head() const { return head.Get(); }
    engine::Transform* ControllerAnchor(Hand hand) const { return hand == Hand::Left ? left.Get() : right.Get(); }
    /// Where tracking puts a controller: the hand anchor under the tracking space on the Quest
    /// layout ("TrackingSpace/Left|RightHandAnchor"), the controller itself on the Pico layout.
    engine::Transform* HandAnchor(Hand hand) const;
    /// The grip point of a controller ("gripTrans").
    engine::Transform* Grip(Hand hand) const;

    void ApplyTracking(const HeadsetFrame& frame);

private:
    RigLayout layout = RigLayout::Quest;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> left;
    engine::Ref<engine::Transform> right;
    engine::Ref<engine::Transform> leftAnchor;
    engine::Ref<engine::Transform> rightAnchor;
};

}  // namespace xr
