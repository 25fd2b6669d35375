/*
 * Keeps an object at its chosen offset from the player but inside the play area. Start and
 * LockWhereItIs record the offset, and RefreshDisplay clamps it to the boundary's extent, again on
 * each TrackingChanged. The recorded offset is never overwritten by the clamped result, so the
 * object can return when the area grows.
 */
#include "BoundsLockedObject.h"

#include <algorithm>

#include "BoundaryEnforcer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/render/MeshRenderer.h"

namespace tower {

using engine::Quaternion;
using engine::Vector3;

void BoundsLockedObject::Start() {
    // The handler holds a checked reference, as the enforcer may outlive this object.
    if (m_enforcer) m_enforcer->TrackingChanged.Add([ref = engine::Ref<BoundsLockedObject>(this)] {
        if (ref) ref->RefreshDisplay();
    });
    const Vector3 origin = m_playerOrigin ? m_playerOrigin->Position() : Vector3::zero();
    m_initialOffset = GetTransform()->Position() - origin;
    // Measured before the first refresh, which needs the size to keep the edges inside.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) m_bounds = renderer->WorldBounds();
    RefreshDisplay();
}

void BoundsLockedObject::LockWhereItIs() {
    const Vector3 origin = m_playerOrigin ? m_playerOrigin->Position() : Vector3::zero();
    m_initialOffset = GetTransform()->Position() - origin;
    RefreshDisplay();
}

void BoundsLockedObject::RefreshDisplay() {
    if (!m_enforcer || !m_enforcer->HasConfiguredBoundary()) return;
    float minX = 10000.0f;
    float maxX = -10000.0f;
    float minZ = 10000.0f;
    float maxZ = -10000.0f;
    for (const Vector3 point : m_enforcer->boundaryPoints) {
        const Vector3 p = m_enforcer->orientToOriginalForward * point;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    // An area from -2 to 2 and a half width of 0.5 leave -1.5 to 1.5 for the centre, so an offset
    // of 1.8 becomes 1.5.
    if (m_bounds) {
        const Vector3 half = m_bounds->extents;
        minX += half.x;
        maxX -= half.x;
        minZ += half.z;
        maxZ -= half.z;
    }
    // Upper limit first, as a clamp with crossed limits would.
    const float x = std::max(std::min(m_initialOffset.x, maxX), minX);
    // If the object is wider than the area, the lower limit wins: limits of 0.2 and -0.2 give 0.2.
    const float z = std::max(std::min(m_initialOffset.z, maxZ), minZ);
    Vector3 position{x, m_initialOffset.y, z};
    // The clamp worked in the rotated frame; the inverse turns the result back into the frame of
    // the boundary points.
    if (m_enforcer->allowRecenter) position = Quaternion::Inverse(m_enforcer->orientToOriginalForward) * position;
    GetTransform()->SetPosition(position);
}

}  // namespace tower
