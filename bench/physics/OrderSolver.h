#pragma once
// Bullet's sequential impulse solver with two cheaper ways out of the bias of one fixed order
// (Bullet's own way, SOLVER_RANDMIZE_ORDER, draws a new order for every pass at a cost of about
// a fifth of the step): passes alternately forwards and backwards (symmetric Gauss-Seidel), or
// one shuffle per substep.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

class OrderSolver final : public btSequentialImpulseConstraintSolver {
public:
    enum class Order { Symmetric, ShuffledOnce };
    explicit OrderSolver(Order order) : order(order) {}

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    Order order;
};
