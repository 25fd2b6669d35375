#pragma once
// A grab interactable held at the offset at which the hand took it, instead of snapping its
// attach point into the hand.

#include <vector>

#include "GrabInteractable.h"

namespace tower {

class OffsetGrabbable : public GrabInteractable {
public:
    struct SavedTransform {
        engine::Vector3 OriginalPosition;
        engine::Quaternion OriginalRotation;
    };

    void Awake() override;
    void OnSelectEnter(Interactor* interactor) override;
    void OnSelectExit(Interactor* interactor) override;

private:
    std::vector<std::pair<engine::Ref<Interactor>, SavedTransform>> m_SavedTransforms;
    engine::Rigidbody* m_Rb = nullptr;
};

}  // namespace tower
