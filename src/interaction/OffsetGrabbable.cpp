/*
 * Moves the grabbing interactor's attach point onto the object at the start of a grab, so the
 * object need not jump to the hand. The attach point's local pose is saved first, one entry per
 * interactor, and put back on release. Both handlers adjust the attach point before they pass the
 * event to GrabInteractable.
 */
#include "OffsetGrabbable.h"

#include <algorithm>

#include "Interactor.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Rigidbody.h"

namespace tower {

void OffsetGrabbable::Awake() {
    GrabInteractable::Awake();
    m_Rb = GetComponent<engine::Rigidbody>();
}

void OffsetGrabbable::OnSelectEnter(Interactor* interactor) {
    if (interactor && interactor->attachTransform()) {
        engine::Transform* attach = interactor->attachTransform();
        const auto it = std::find_if(m_SavedTransforms.begin(), m_SavedTransforms.end(),
                                     [&](const auto& entry) { return entry.first == interactor; });
        // Must be read before the attach point is moved below, or the pose to restore would be
        // lost. It is kept in local space so that it stays right relative to the hand, however far
        // the hand travels during the grab.
        const SavedTransform saved{attach->LocalPosition(), attach->LocalRotation()};
        if (it == m_SavedTransforms.end()) {
            m_SavedTransforms.emplace_back(interactor, saved);
        } else {
            it->second = saved;
        }
        // The object's own attach transform wins; without one the body's centre of mass is used.
        // With neither, the attach point stays where it is.
        if (m_AttachTransform) {
            attach->SetPositionAndRotation(m_AttachTransform->Position(), m_AttachTransform->Rotation());
        } else if (m_Rb) {
            attach->SetPositionAndRotation(m_Rb->WorldCenterOfMass(), m_Rb->Rotation());
        }
    }
    GrabInteractable::OnSelectEnter(interactor);
}

void OffsetGrabbable::OnSelectExit(Interactor* interactor) {
    const auto it = std::find_if(m_SavedTransforms.begin(), m_SavedTransforms.end(),
                                 [&](const auto& entry) { return entry.first == interactor; });
    // An interactor that had no attach point on entry has no entry here, and only the base class
    // handles its release.
    if (it != m_SavedTransforms.end()) {
        if (engine::Transform* attach = interactor->attachTransform()) {
            attach->SetLocalPosition(it->second.OriginalPosition);
            attach->SetLocalRotation(it->second.OriginalRotation);
        }
        m_SavedTransforms.erase(it);
    }
    GrabInteractable::OnSelectExit(interactor);
}

}  // namespace tower
