/*
 * Runs Bullet's sequential impulse solver with SSE2 replacements for its contact setup, its row
 * steps and its pass over the contacts, and can reorder the rows. The base setup calls
 * convertContacts, which fills the contact and friction pools; after it the row functions and the
 * order are chosen, and solveSingleIteration walks the pools once per pass. Rows refer to their
 * bodies by index into the solver body pool, and a friction row finds its contact through
 * m_frictionIndex. The SSE2 parts sit behind options and hand unsupported cases back to Bullet.
 */
#include "ContactSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Rows of one pair: at most a manifold's four points.
constexpr int MostRowsOfAPair = 4;

#if defined(__SSE2__)

// Bullet's scalar vectors are not 16-byte aligned, and leave the fourth lane unset: it is never
// summed, and never changed.
inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

inline float SumXyz(__m128 v) {
    const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, y), z));
}

// The mask clears the fourth lane, so adding the result to a stored vector adds zero there.
inline __m128 Xyz(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1))); }

inline void Store(btVector3& to, __m128 v) { _mm_storeu_ps(to.m_floats, Xyz(v)); }
inline float Dot(__m128 a, __m128 b) { return SumXyz(_mm_mul_ps(a, b)); }
// The subtraction yields the cross product in the order z, x, y, and the last shuffle turns it
// into x, y, z. For x cross y, c is (1, 0, 0) and the result (0, 0, 1). This takes one shuffle
// fewer than rotating both operands twice.
inline __m128 Cross(__m128 a, __m128 b) {
    const __m128 aYzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bYzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 c = _mm_sub_ps(_mm_mul_ps(a, bYzx), _mm_mul_ps(aYzx, b));
    return _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 0, 2, 1));
}
inline __m128 Scale(__m128 v, float s) { return _mm_mul_ps(v, _mm_set1_ps(s)); }
inline __m128 Negate(__m128 v) { return _mm_sub_ps(_mm_setzero_ps(), v); }

// The body's velocity change from an impulse along the row, as btSolverBody applies it.
inline void Push(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
    // The fixed side has no original body and must not pick up velocity.
    if (!body.m_originalBody) return;
    const __m128 scale = _mm_set1_ps(impulse);
    const __m128 linear =
        _mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.m_invMass)), _mm_mul_ps(scale, Load(body.m_linearFactor)));
    // No mass term here: the angular component already contains the inverse inertia from SetUpRow,
    // while the linear part above still needs the inverse mass.
    const __m128 turn = _mm_mul_ps(Load(angular), _mm_mul_ps(scale, Load(body.m_angularFactor)));
    _mm_storeu_ps(body.m_deltaLinearVelocity.m_floats, _mm_add_ps(Load(body.m_deltaLinearVelocity), Xyz(linear)));
    _mm_storeu_ps(body.m_deltaAngularVelocity.m_floats, _mm_add_ps(Load(body.m_deltaAngularVelocity), Xyz(turn)));
}

// One Gauss-Seidel step of a row: the impulse that cancels the row's velocity error, its total
// clamped to [lower, upper] (contacts: only from below). Returns the velocity change, whose
// squares Bullet sums as the pass's residual.
template <bool BothLimits>
inline float Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float lower, float upper) {
    // Only velocity changes made during the solve are read here. The velocity the bodies started
    // with is already part of m_rhs, so adding it again would count it twice.
    const __m128 alongA = _mm_add_ps(_mm_mul_ps(Load(c.m_contactNormal1), Load(a.m_deltaLinearVelocity)),
                                     _mm_mul_ps(Load(c.m_relpos1CrossNormal), Load(a.m_deltaAngularVelocity)));
    const __m128 alongB = _mm_add_ps(_mm_mul_ps(Load(c.m_contactNormal2), Load(b.m_deltaLinearVelocity)),
                                     _mm_mul_ps(Load(c.m_relpos2CrossNormal), Load(b.m_deltaAngularVelocity)));
    const float applied = c.m_appliedImpulse;
    // m_rhs and m_cfm were multiplied by the effective-mass factor at setup, so only the velocity
    // sum still needs it. With m_rhs 2, factor 0.5, no softness, nothing applied and a velocity of
    // 1 along the row, delta is 2 - 0.5 = 1.5.
    float delta = c.m_rhs - applied * c.m_cfm - SumXyz(_mm_add_ps(alongA, alongB)) * c.m_jacDiagABInv;
    float total = applied + delta;
    const bool below = total < lower;
    const bool above = BothLimits && total > upper;
    total = below ? lower : above ? upper : total;
    // The limit applies to the running total, not to the step, so a later pass may take back
    // earlier push. With 1.5 applied and a delta of -2, the total of -0.5 is raised to 0 and delta
    // becomes -1.5.
    delta = below || above ? total - applied : delta;
    c.m_appliedImpulse = total;
    Push(a, c.m_contactNormal1, c.m_angularComponentA, delta);
    Push(b, c.m_contactNormal2, c.m_angularComponentB, delta);
    // Dividing by the factor turns the impulse back into a velocity, which makes residuals
    // comparable between light and heavy bodies.
    return delta / c.m_jacDiagABInv;
}

// As Bullet's row solvers, for passes Bullet runs itself.
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    return Row<true>(a, b, c, c.m_lowerLimit, c.m_upperLimit);
}
btScalar SolveRowFromBelow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
    // The upper limit passed here is not used: with BothLimits false, `above` stays false.
    return Row<false>(a, b, c, c.m_lowerLimit, 0.0f);
}

// One side of a touching pair as the contact setup reads it, loaded once per manifold.
struct Side {
    btSolverBody* body = nullptr;
    const btRigidBody* rigid = nullptr;  ///< null for the fixed (static) side
    __m128 origin{};
    __m128 inertiaColumns[3]{};  ///< the world inverse inertia tensor's columns
    __m128 angularFactor{};
    float inverseMass = 0.0f;
    __m128 velocity{};        ///< linear, with this substep's external force
    __m128 spin{};            ///< angular
    __m128 spinWithTorque{};  ///< angular, with this substep's external torque

    Side(btSolverBody& solverBody, const btCollisionObject& object)
        : body(&solverBody), rigid(solverBody.m_originalBody) {
        // Loaded before the early return, because the arm to the contact is measured from the
        // fixed side's origin too. The other members then stay zero, so a fixed side adds nothing
        // to the velocity sums.
        origin = Load(object.getWorldTransform().getOrigin());
        if (!rigid) return;
        const btMatrix3x3& m = rigid->getInvInertiaTensorWorld();
        // Gathers columns from Bullet's row-wise matrix, so that Turn can form the product as
        // three scaled columns without horizontal sums.
        for (int c = 0; c < 3; ++c) inertiaColumns[c] = _mm_setr_ps(m[0][c], m[1][c], m[2][c], 0.0f);
        angularFactor = Load(rigid->getAngularFactor());
        inverseMass = rigid->getInvMass();
        velocity = _mm_add_ps(Load(solverBody.m_linearVelocity), Load(solverBody.m_externalForceImpulse));
        spin = Load(solverBody.m_angularVelocity);
        spinWithTorque = _mm_add_ps(spin, Load(solverBody.m_externalTorqueImpulse));
    }

    // The world inverse inertia tensor times v, then the angular factor.
    __m128 Turn(__m128 v) const {
        const __m128 x = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
        const __m128 t = _mm_add_ps(_mm_add_ps(_mm_mul_ps(inertiaColumns[0], x), _mm_mul_ps(inertiaColumns[1], y)),
                                    _mm_mul_ps(inertiaColumns[2], z));
        return _mm_mul_ps(t, angularFactor);
    }
};

// A row along `axis` between the two sides at arms r1 and r2 (as Bullet's contact and friction
// rows: side A pushed along axis, side B against it). Returns the row's effective-mass factor.
inline float SetUpRow(btSolverConstraint& row, const Side& a, const Side& b, __m128 axis, __m128 r1, __m128 r2,
                      float relaxation, float softness) {
    float denominatorA = 0.0f;
    float denominatorB = 0.0f;
    if (a.rigid) {
        const __m128 arm = Cross(r1, axis);
        const __m128 turn = a.Turn(arm);
        Store(row.m_contactNormal1, axis);
        Store(row.m_relpos1CrossNormal, arm);
        Store(row.m_angularComponentA, turn);
        // The velocity change along the axis at the contact per unit of impulse. With no lever arm
        // it is just the inverse mass: two 2 kg bodies sum to 0.5 + 0.5 = 1, while one against a
        // fixed side gives 0.5 and so twice the factor.
        denominatorA = a.inverseMass + Dot(axis, Cross(turn, r1));
    } else {
        // The row comes from expandNonInitializing and may hold old data, and Row reads both sides
        // without asking which is fixed, so these have to be cleared.
        row.m_contactNormal1.setZero();
        row.m_relpos1CrossNormal.setZero();
        row.m_angularComponentA.setZero();
    }
    if (b.rigid) {
        // Side B is pushed against the axis, so its arm is negated. The second Negate below undoes
        // that for the denominator, where B's share has to add to A's.
        const __m128 arm = Negate(Cross(r2, axis));
        const __m128 turn = b.Turn(arm);
        Store(row.m_contactNormal2, Negate(axis));
        Store(row.m_relpos2CrossNormal, arm);
        Store(row.m_angularComponentB, turn);
        denominatorB = b.inverseMass + Dot(axis, Cross(Negate(turn), r2));
    } else {
        row.m_contactNormal2.setZero();
        row.m_relpos2CrossNormal.setZero();
        row.m_angularComponentB.setZero();
    }
    // At least one side must be movable, or the softness nonzero, to avoid dividing by zero.
    // ConvertSimply drops pairs with two zero inverse masses before coming here.
    return relaxation / (denominatorA + denominatorB + softness);
}

#endif

}  // namespace

#if defined(__SSE2__)
// Settled at compile time. Without SSE2 the blocks that read simdRows and simdSetup are not
// compiled, so those options have no effect.
bool ContactSolver::SimdRowsAvailable() { return true; }
#else
bool ContactSolver::SimdRowsAvailable() { return false; }
#endif

btScalar ContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // Has to run first: it calls convertContacts and fills the pools and order arrays that
    // SpreadPairs sorts.
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
#if defined(__SSE2__)
    // The setup has just chosen Bullet's rows again.
    if (options.simdRows) {
        // These serve the passes that solveSingleIteration leaves to Bullet; its own loop calls
        // Row directly.
        setConstraintRowSolverGeneric(&SolveRow);
        setConstraintRowSolverLowerLimit(&SolveRowFromBelow);
    }
#endif
    // A shuffled order (SOLVER_RANDMIZE_ORDER) is redrawn every pass anyway.
    if (options.spreadPairs && (info.m_solverMode & SOLVER_RANDMIZE_ORDER) == 0) SpreadPairs();
    return result;
}

void ContactSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds,
                                    const btContactSolverInfo& info) {
#if defined(__SSE2__)
    // ConvertSimply writes exactly one friction row per contact and picks its direction afresh, so
    // modes with a second direction or a cached one go to Bullet.
    const bool supported =
        (info.m_solverMode & (SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING)) == 0;
    if (options.simdSetup && supported) {
        for (int i = 0; i < numManifolds; ++i) {
            // A refusal comes before any row is written, so convertContact can take the same
            // manifold without leaving duplicates. Simple and special manifolds may therefore mix
            // within one solve.
            if (!ConvertSimply(*manifolds[i], info)) convertContact(manifolds[i], info);
        }
        return;
    }
#endif
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, numManifolds, info);
}

bool ContactSolver::ConvertSimply(btPersistentManifold& manifold, const btContactSolverInfo& info) {
#if defined(__SSE2__)
    auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    // Softness or stiffness per contact, rolling and spinning friction, anisotropic friction: Bullet's own setup.
    constexpr int ownSoftness =
        BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP | BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING;
    if (objectA->hasAnisotropicFriction() || objectB->hasAnisotropicFriction()) return false;
    // All points are checked before the first row is added, since one unsupported point sends the
    // whole manifold to Bullet.
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& cp = manifold.getContactPoint(j);
        if ((cp.m_contactPointFlags & ownSoftness) != 0 || cp.m_combinedRollingFriction > 0.0f ||
            cp.m_combinedSpinningFriction > 0.0f) {
            return false;
        }
    }
    // Both indices are fetched before either Side is built. getOrInitSolverBody may append to the
    // pool and move its storage, which would leave the pointer kept in a Side dangling.
    const int idA = getOrInitSolverBody(*objectA, info.m_timeStep);
    const int idB = getOrInitSolverBody(*objectB, info.m_timeStep);
    // Neither side can be moved by an impulse, so the pair counts as handled with no rows.
    // Returning false would only make Bullet set it up again.
    if (m_tmpSolverBodyPool[idA].m_invMass.fuzzyZero() && m_tmpSolverBodyPool[idB].m_invMass.fuzzyZero()) return true;
    const Side a(m_tmpSolverBodyPool[idA], *objectA);
    const Side b(m_tmpSolverBodyPool[idB], *objectB);
    const float perSecond = 1.0f / info.m_timeStep;
    const float softness = info.m_globalCfm * perSecond;
    const bool warm = (info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0;
    const bool frictionAlongSlide = (info.m_solverMode & SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION) == 0;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& cp = manifold.getContactPoint(j);
        // Written as a negated comparison so that a NaN distance is skipped as well.
        if (!(cp.getDistance() <= manifold.getContactProcessingThreshold())) continue;
        // Taken before the pool grows, so it is the index of the row added next; the friction row
        // stores it to find its contact.
        const int contactIndex = m_tmpSolverContactConstraintPool.size();
        // The memory is not initialised: whatever a pass reads from the row has to be written
        // below. The reference stays good for this point, because the contact pool does not grow
        // again until the next one.
        btSolverConstraint& row = m_tmpSolverContactConstraintPool.expandNonInitializing();
        row.m_solverBodyIdA = idA;
        row.m_solverBodyIdB = idB;
        row.m_originalContactPoint = &cp;
        const __m128 onA = Load(cp.getPositionWorldOnA());
        const __m128 onB = Load(cp.getPositionWorldOnB());
        const __m128 normal = Load(cp.m_normalWorldOnB);
        const __m128 r1 = _mm_sub_ps(onA, a.origin);
        const __m128 r2 = _mm_sub_ps(onB, b.origin);
        // The point's velocity on each side before this solve, external pushes included.
        const __m128 v1 = a.rigid ? _mm_add_ps(a.velocity, Cross(a.spinWithTorque, r1)) : _mm_setzero_ps();
        const __m128 v2 = b.rigid ? _mm_add_ps(b.velocity, Cross(b.spinWithTorque, r2)) : _mm_setzero_ps();
        const __m128 velocity = _mm_sub_ps(v1, v2);
        // The normal points from B towards A and the velocity is A's relative to B, so a negative
        // value means the sides are closing.
        const float approach = Dot(normal, velocity);

        // The contact: no penetration, bouncing by restitution, shallow penetration pushed out apart.
        const float jacobian = SetUpRow(row, a, b, normal, r1, r2, info.m_sor, softness);
        row.m_jacDiagABInv = jacobian;
        row.m_friction = cp.m_combinedFriction;
        // Negative means overlap beyond the slop: a distance of -0.03 with a slop of 0.01 gives
        // -0.02. Positive means there is still a gap.
        const float penetration = cp.getDistance() + info.m_linearSlop;
        float restitution = 0.0f;
        if (cp.m_combinedRestitution != 0.0f) {
            auto atPoint = [](const btRigidBody* body, __m128 r) {
                return body ? _mm_add_ps(Load(body->getLinearVelocity()), Cross(Load(body->getAngularVelocity()), r))
                            : _mm_setzero_ps();
            };
            // Restitution uses the bodies' own velocities, without the external force that Side
            // adds, so the push of this substep's gravity does not itself cause a bounce.
            const float bodiesApproach = Dot(normal, _mm_sub_ps(atPoint(a.rigid, r1), atPoint(b.rigid, r2)));
            // For sides already moving apart the curve gives a negative value; the maximum turns
            // that into no bounce.
            restitution = std::max(
                0.0f, restitutionCurve(bodiesApproach, cp.m_combinedRestitution, info.m_restitutionVelocityThreshold));
        }
        row.m_appliedImpulse = warm ? cp.m_appliedImpulse * info.m_warmstartingFactor : 0.0f;
        if (warm) {
            // The remembered impulse has to reach the bodies as well as the row. Otherwise the
            // first Row step would clamp a total that the velocities do not reflect.
            if (a.rigid) Push(*a.body, row.m_contactNormal1, row.m_angularComponentA, row.m_appliedImpulse);
            if (b.rigid) Push(*b.body, row.m_contactNormal2, row.m_angularComponentB, row.m_appliedImpulse);
        }
        row.m_appliedPushImpulse = 0.0f;
        // Uses the velocities from before the warm start. Row reads the warm-start change from the
        // bodies' delta velocities, so including it here would count it twice.
        const float along =
            (Dot(Load(row.m_contactNormal1), a.velocity) + Dot(Load(row.m_relpos1CrossNormal), a.spinWithTorque)) +
            (Dot(Load(row.m_contactNormal2), b.velocity) + Dot(Load(row.m_relpos2CrossNormal), b.spinWithTorque));
        float positionError = 0.0f;
        float velocityError = restitution - along;
        if (penetration > 0.0f) {
            // Across a gap the sides may still close just enough to meet by the end of the step: a
            // gap of 0.01 m at 60 steps a second allows 0.6 m/s.
            velocityError -= penetration * perSecond;
        } else {
            // Only a share of the overlap is corrected per step: 0.02 m with m_erp2 0.2 at 60
            // steps a second asks for 0.02 * 0.2 * 60 = 0.24 m/s.
            positionError = -penetration * info.m_erp2 * perSecond;
        }
        const float positionImpulse = positionError * jacobian;
        const float velocityImpulse = velocityError * jacobian;
        // With split impulses, deep overlap is corrected through m_rhsPenetration, apart from the
        // real velocity, so pushing bodies out does not fling them. For a threshold of -0.04, an
        // overlap of -0.02 stays in m_rhs and one of -0.1 is split off.
        if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold) {
            row.m_rhs = positionImpulse + velocityImpulse;
            row.m_rhsPenetration = 0.0f;
        } else {
            row.m_rhs = velocityImpulse;
            row.m_rhsPenetration = positionImpulse;
        }
        // Scaled by the factor because Row subtracts it, times the applied impulse, from a value
        // that is already an impulse.
        row.m_cfm = softness * jacobian;
        // A contact may push but not pull.
        row.m_lowerLimit = 0.0f;
        row.m_upperLimit = 1e10f;

        // Its friction, along the slide (or any direction in the plane when there is none), with
        // the anchor pulled back to where the contact was made.
        row.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
        // Removing the part along the normal leaves the slide. For velocity (3, -2, 0) and normal
        // (0, 1, 0), approach is -2 and the direction (3, 0, 0), which is then scaled to unit
        // length.
        __m128 direction = _mm_sub_ps(velocity, Scale(normal, approach));
        const float slide = Dot(direction, direction);
        // A slide this close to zero has no usable direction, and normalising it would divide by
        // almost nothing.
        if (frictionAlongSlide && slide > SIMD_EPSILON) {
            direction = Scale(direction, 1.0f / std::sqrt(slide));
            Store(cp.m_lateralFrictionDir1, direction);
        } else {
            btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
            direction = Load(cp.m_lateralFrictionDir1);
        }
        btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
        friction.m_frictionIndex = contactIndex;
        friction.m_solverBodyIdA = idA;
        friction.m_solverBodyIdB = idB;
        friction.m_friction = cp.m_combinedFriction;
        friction.m_originalContactPoint = nullptr;
        friction.m_appliedPushImpulse = 0.0f;
        const float frictionJacobian = SetUpRow(friction, a, b, direction, r1, r2, info.m_sor, 0.0f);
        friction.m_jacDiagABInv = frictionJacobian;
        const float sliding =
            (Dot(Load(friction.m_contactNormal1), a.velocity) + Dot(Load(friction.m_relpos1CrossNormal), a.spin)) +
            (Dot(Load(friction.m_contactNormal2), b.velocity) + Dot(Load(friction.m_relpos2CrossNormal), b.spin));
        float anchorImpulse = 0.0f;
        if ((cp.m_contactPointFlags & BT_CONTACT_FLAG_FRICTION_ANCHOR) != 0) {
            const float apart = Dot(_mm_sub_ps(onA, onB), direction);
            // Pulls the two contact points back together along the friction direction: 0.02 m
            // apart with m_frictionERP 0.2 at 60 steps a second asks for -0.24 m/s.
            anchorImpulse = (-apart * info.m_frictionERP / info.m_timeStep) * frictionJacobian;
        }
        friction.m_rhs = anchorImpulse + (0.0f - sliding) * frictionJacobian;
        friction.m_rhsPenetration = 0.0f;
        friction.m_cfm = 0.0f;
        // Placeholders until the contact's push is known: solveSingleIteration replaces both
        // limits before it steps the row.
        friction.m_lowerLimit = -friction.m_friction;
        friction.m_upperLimit = friction.m_friction;
        // Bullet 3.24 starts friction from nothing (only the contacts are warm-started).
        friction.m_appliedImpulse = 0.0f;
    }
    return true;
#else
    (void)manifold;
    (void)info;
    return false;
#endif
}

btScalar ContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
#if defined(__SSE2__)
    // Contacts and their friction only, in a fixed order: the pass runs here, its rows inline.
    const bool contactsOnly =
        numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
        m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
        (info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) == 0;
    // Joints, rolling friction, shuffled order and interleaved rows need work this loop does not
    // do, so any of them sends the pass to Bullet.
    if (options.simdRows && contactsOnly) {
        float residual = 0.0f;
        // All contacts go before any friction, because the friction limits below read the impulses
        // this loop leaves behind.
        for (int k = 0; k < m_orderTmpConstraintPool.size(); ++k) {
            const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[k]];
            const float r = Row<false>(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB],
                                       c, c.m_lowerLimit, 0.0f);
            residual += r * r;
        }
        // Friction holds up to its coefficient times the contact's push in this pass.
        for (int k = 0; k < m_orderFrictionConstraintPool.size(); ++k) {
            btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[k]];
            const float pushed = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
            // Without a push there is nothing to hold by friction, so the row is not stepped in
            // this pass.
            if (!(pushed > 0.0f)) continue;
            // With a coefficient of 0.5 and a push of 4, friction may reach anything from -2 to 2.
            // The limits move with the push from pass to pass.
            c.m_lowerLimit = -c.m_friction * pushed;
            c.m_upperLimit = c.m_friction * pushed;
            const float r = Row<true>(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB], c,
                                      c.m_lowerLimit, c.m_upperLimit);
            residual += r * r;
        }
        return residual;
    }
#endif
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
}

// Reorders the passes to visit one row of every pair before the second row of any, and so on. If
// one pair has rows 0 and 1 and the next has rows 2, 3 and 4, the ranks are 0, 1, 0, 1, 2 and the
// order becomes 0, 2, 1, 3, 4. Only the order arrays change; the rows stay in place, so stored
// indices remain valid.
void ContactSolver::SpreadPairs() {
    const int contacts = m_tmpSolverContactConstraintPool.size();
    // One row cannot be spread, and ranks are only meaningful when the order array covers exactly
    // the contact pool.
    if (contacts < 2 || m_orderTmpConstraintPool.size() != contacts) return;
    // The setup writes each pair's rows one after another: a row's rank is how many rows of the
    // same two bodies come right before it.
    rank.resize(contacts);
    for (int i = 0; i < contacts; ++i) {
        const btSolverConstraint& c = m_tmpSolverContactConstraintPool[i];
        const btSolverConstraint* before = i > 0 ? &m_tmpSolverContactConstraintPool[i - 1] : nullptr;
        const bool samePair =
            before && before->m_solverBodyIdA == c.m_solverBodyIdA && before->m_solverBodyIdB == c.m_solverBodyIdB;
        // Ranks stay below MostRowsOfAPair because they index the counting array. A longer run of
        // the same two bodies, as from a second manifold, starts again at 0.
        rank[i] = samePair && rank[i - 1] + 1 < MostRowsOfAPair ? rank[i - 1] + 1 : 0;
    }
    // A stable counting sort of the order by rank.
    auto spread = [&](btAlignedObjectArray<int>& order, auto rankOf) {
        int start[MostRowsOfAPair + 1] = {};
        // Counting one place further up makes the sums below give the first slot of each rank:
        // counts of 2, 2 and 1 become starts of 0, 2 and 4.
        for (int k = 0; k < order.size(); ++k) ++start[rankOf(order[k]) + 1];
        for (int r = 0; r < MostRowsOfAPair; ++r) start[r + 1] += start[r];
        reordered.resize(order.size());
        // Walking the old order from the front and advancing the slot after each write keeps rows
        // of equal rank in their former order.
        for (int k = 0; k < order.size(); ++k) reordered[start[rankOf(order[k])]++] = order[k];
        order.copyFromArray(reordered);
    };
    spread(m_orderTmpConstraintPool, [&](int row) { return rank[row]; });
    spread(m_orderFrictionConstraintPool, [&](int row) {
        // A friction row takes its contact's rank, so friction is spread in the same way. An index
        // outside the contact pool falls back to rank 0.
        const int contact = m_tmpSolverContactFrictionConstraintPool[row].m_frictionIndex;
        return contact >= 0 && contact < contacts ? rank[contact] : 0;
    });
}

}  // namespace engine
