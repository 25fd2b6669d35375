#pragma once
// Bullet's sequential impulse solver with its contacts taken from the highest first, tried by the
// sweep: from the top down, one Gauss-Seidel pass carries a stack's whole weight to the ground
// (in Bullet's own order, the order pairs were found, it may take many). On the game's tower it
// kept fewer substeps from collapsing but left the tower creeping and awake, at 20 us a substep
// for the sort, so the engine does not use it.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

class StackSolver final : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    btAlignedObjectArray<btScalar> heights;  ///< of each contact constraint, metres
};

