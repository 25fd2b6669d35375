/*
 * Changes the order in which Bullet's solver visits contact and friction rows by rearranging its
 * index arrays, while the rows stay where they are. Bullet runs the setup once per solve and then
 * one iteration per pass, so a shuffle belongs in the first and a reversal in the second.
 */
#include "OrderSolver.h"

#include <algorithm>

namespace {

void Reverse(btAlignedObjectArray<int>& order) {
    // Taking the address of element 0 needs a non-empty array.
    if (order.size() > 1) std::reverse(&order[0], &order[0] + order.size());
}

}  // namespace

btScalar OrderSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                                   int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    // The base setup fills the index arrays, so a shuffle made before it would be overwritten.
    if (order == Order::ShuffledOnce) {
        for (btAlignedObjectArray<int>* pool : {&m_orderTmpConstraintPool, &m_orderFrictionConstraintPool}) {
            // Fisher-Yates from the end: with 3 entries, slot 2 swaps with one of 0 to 2, then
            // slot 1 with 0 or 1.
            for (int i = pool->size() - 1; i > 0; --i) pool->swap(i, btRandInt2(i + 1));
        }
    }
    return result;
}

btScalar OrderSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                           int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                           const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // The reversal stays in the arrays, so pass 0 runs forwards, pass 1 backwards and pass 2
    // forwards again. Reversing on pass 0 too would only swap the directions.
    if (order == Order::Symmetric && iteration > 0) {
        Reverse(m_orderTmpConstraintPool);
        Reverse(m_orderFrictionConstraintPool);
    }
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                                     constraints, numConstraints, info, debugDrawer);
}
