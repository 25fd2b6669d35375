#pragma once
// Bullet's box-box contacts, looked for again only once a pair has moved against itself. A
// resting pair (every layer of a standing tower) keeps the contact points it has, their depths
// brought up to date at the new poses, which is what the box-box detector would find again; a
// pair that has turned or slid further than the tolerances since its points were found, or has
// none, is run through the detector as usual, so an arriving or fast piece is found at once.

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace engine {

struct ContactRedetection {
    float move = 0.0f;  ///< metres one box may slide against the other before its contacts are found again
    float turn = 0.0f;  ///< radians (small-angle) one box may turn against the other
    bool Enabled() const { return move > 0.0f || turn > 0.0f; }
};

class SteadyBoxBoxAlgorithm final : public btBoxBoxCollisionAlgorithm {
public:
    SteadyBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, ContactRedetection tolerance);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    /// Makes these for box pairs; register it with btCollisionDispatcher::registerCollisionCreateFunc.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(ContactRedetection t) : tolerance(t) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        ContactRedetection tolerance;
    };

private:
    bool Steady(const btTransform& relative) const;

    ContactRedetection tolerance;
    btPersistentManifold* manifold = nullptr;  ///< the base class's own, if it made one
    bool found = false;                        ///< whether `foundAt` holds the pose of the last detection
    btTransform foundAt;                       ///< body1 in body0's frame when the detector last ran
};

}  // namespace engine
