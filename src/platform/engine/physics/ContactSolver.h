#pragma once
// The engine's contact solver: Bullet's sequential impulses (the same equations, clamping and
// residual) with two changes to how a pass runs, each switchable for the physics bench.
// - SSE2 rows: the innermost step, one constraint row's impulse, in SSE2. The Bullet build the
//   engine links runs it as plain scalar code (Bullet picks its own SIMD rows only on some
//   platforms, and picks again at every solve). Only the order of float operations differs.
// - Spread pairs: a pass takes the first contact point of every touching pair, then the second
//   of every pair, and so on, instead of a pair's points one after another. Each row waits on the
//   velocities the row before it wrote when both push the same two bodies, so a pass over one
//   pair's points at a time runs one long chain of dependent arithmetic; spread out, consecutive
//   rows mostly push other bodies and the processor overlaps them.
// - SSE2 setup: each substep's rows for the contacts and their friction made in SSE2, the same
//   rows Bullet's setup makes (softness or stiffness per contact, rolling, spinning and
//   anisotropic friction, two friction directions and cached directions go to Bullet's setup).
// Elsewhere than x86-64 the rows and the setup are Bullet's own.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

struct ContactSolverOptions {
    bool simdRows = true;
    bool spreadPairs = false;
    bool simdSetup = true;
};

class ContactSolver final : public btSequentialImpulseConstraintSolver {
public:
    explicit ContactSolver(ContactSolverOptions options) : options(options) {}

    /// Whether this build has the SSE2 rows.
    static bool SimdRowsAvailable();

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;

private:
    /// The rows of one manifold's contacts and their friction, as Bullet's setup makes them;
    /// false (nothing done) for what only Bullet's setup handles.
    bool ConvertSimply(btPersistentManifold& manifold, const btContactSolverInfo& info);
    void SpreadPairs();

    ContactSolverOptions options;
    btAlignedObjectArray<int> rank;       ///< of each contact row among its pair's rows
    btAlignedObjectArray<int> reordered;  ///< scratch for an order being built
};

}  // namespace engine
