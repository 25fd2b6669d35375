/*
 * Each call takes body1's pose in body0's frame and compares it with the pose stored when the
 * detector last ran. Within tolerance, the manifold's points are only refreshed; otherwise the
 * base class detects again and the pose becomes the new reference. Refreshing leaves the reference
 * alone, so slow creep adds up until it forces a detection.
 */
#include "SteadyBoxBoxAlgorithm.h"

#include <cmath>

namespace engine {

SteadyBoxBoxAlgorithm::SteadyBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                             const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1, ContactRedetection t)
    : btBoxBoxCollisionAlgorithm(nullptr, ci, body0, body1), tolerance(t) {
    // The base class makes its manifold here or never.
    btManifoldArray manifolds;
    getAllContactManifolds(manifolds);
    // With no manifold the pointer stays null, and every call goes to the detector.
    if (manifolds.size() == 1) manifold = manifolds[0];
}

bool SteadyBoxBoxAlgorithm::Steady(const btTransform& relative) const {
    if (!found) return false;
    if ((relative.getOrigin() - foundAt.getOrigin()).length2() > tolerance.move * tolerance.move) return false;
    // For small turns each basis column moves by about the angle turned.
    const btMatrix3x3& now = relative.getBasis();
    const btMatrix3x3& then = foundAt.getBasis();
    for (int c = 0; c < 3; ++c) {
        // A turn about one axis leaves that axis's column still, so all three are checked.
        if ((now.getColumn(c) - then.getColumn(c)).length2() > tolerance.turn * tolerance.turn) return false;
    }
    return true;
}

void SteadyBoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                             btManifoldResult* result) {
    const btTransform relative = body0->getWorldTransform().inverseTimes(body1->getWorldTransform());
    if (manifold && manifold->getNumContacts() > 0 && Steady(relative)) {
        // The base call that would hand over the manifold is skipped on this path.
        result->setPersistentManifold(manifold);
        manifold->refreshContactPoints(manifold->getBody0()->getWorldTransform(),
                                       manifold->getBody1()->getWorldTransform());
        // Refreshing drops points that have separated or drifted too far; if none survive, the
        // detector runs after all.
        if (manifold->getNumContacts() > 0) return;
    }
    btBoxBoxCollisionAlgorithm::processCollision(body0, body1, info, result);
    found = true;
    foundAt = relative;
}

btCollisionAlgorithm* SteadyBoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Bullet owns the algorithm: it lives in the dispatcher's pool and the dispatcher destroys it.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SteadyBoxBoxAlgorithm));
    // The tolerance is copied here, so changing it later affects only pairs created afterwards.
    return new (memory) SteadyBoxBoxAlgorithm(ci, body0, body1, tolerance);
}

}  // namespace engine
