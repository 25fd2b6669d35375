/*
 * Runs Bullet's own setup, then reorders the index lists it built so that the contacts, and the
 * friction rows with them, are solved from the highest point down. The constraints themselves are
 * not moved. Both sorts compare through heights, which is indexed like the contact pool and so has
 * to be filled first.
 */
#include "StackSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include <algorithm>

namespace {

// World height of the point on body B; a constraint with no original point counts as 0.
btScalar HeightOf(const btSolverConstraint& contact) {
    const auto* point = static_cast<const btManifoldPoint*>(contact.m_originalContactPoint);
    return point ? point->getPositionWorldOnB().y() : btScalar(0);
}

}  // namespace

btScalar StackSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                   btPersistentManifold** manifolds, int numManifolds,
                                                   btTypedConstraint** constraints, int numConstraints,
                                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    const int contacts = m_orderTmpConstraintPool.size();
    // Under random order Bullet shuffles these lists again while solving, which would undo the
    // sort.
    if (contacts < 2 || (info.m_solverMode & SOLVER_RANDMIZE_ORDER) != 0) return result;
    // Heights once, then an index sort: the pools stay where the setup put them.
    heights.resize(m_tmpSolverContactConstraintPool.size());
    for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) heights[i] = HeightOf(m_tmpSolverContactConstraintPool[i]);
    // Heights 0.1, 0.3, 0.2 turn the order 0, 1, 2 into 1, 2, 0.
    std::sort(&m_orderTmpConstraintPool[0], &m_orderTmpConstraintPool[0] + contacts,
              [this](int a, int b) { return heights[a] > heights[b]; });
    const int frictions = m_orderFrictionConstraintPool.size();
    if (frictions > 1) {
        auto heightOfFriction = [this](int f) {
            // A friction row has no height of its own, so it borrows that of the contact it
            // belongs to.
            const int contact = m_tmpSolverContactFrictionConstraintPool[f].m_frictionIndex;
            return contact >= 0 && contact < heights.size() ? heights[contact] : btScalar(0);
        };
        std::sort(&m_orderFrictionConstraintPool[0], &m_orderFrictionConstraintPool[0] + frictions,
                  [&](int a, int b) { return heightOfFriction(a) > heightOfFriction(b); });
    }
    return result;
}

