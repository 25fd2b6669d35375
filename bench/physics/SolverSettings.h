#pragma once
// Every Bullet setting the tower bench can vary, with the engine's own values as the default, so
// the bare-Bullet baseline runs with the settings PhysicsWorld uses and the sweep can try others.

#include <string>

#include "platform/engine/physics/PhysicsTuning.h"

struct SolverSettings {
    int substeps = engine::PhysicsTuning::Substeps;
    int iterations = engine::PhysicsTuning::SolverIterations;
    bool splitImpulse = true;
    float splitThreshold = engine::PhysicsTuning::SplitImpulsePenetrationThreshold;  ///< metres
    float warmStarting = 0.85f;            ///< Bullet's m_warmstartingFactor
    bool frictionAnchors = engine::PhysicsTuning::FrictionAnchors;  ///< CF_HAS_FRICTION_ANCHOR on every body
    bool frictionDirectionCaching = false; ///< SOLVER_ENABLE_FRICTION_DIRECTION_CACHING
    bool twoFrictionDirections = false;    ///< SOLVER_USE_2_FRICTION_DIRECTIONS
    bool randomOrder = false;              ///< SOLVER_RANDMIZE_ORDER
    bool symmetricOrder = false;           ///< OrderSolver: passes alternately forwards and backwards
    bool shuffledOnce = false;             ///< OrderSolver: one random order per substep
    bool interleave = false;               ///< SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS
    bool fixedFrictionDirection = false;   ///< SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION
    bool gyroscopic = engine::PhysicsTuning::GyroscopicForces;  ///< BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY on every body
    bool axisSweep = false;                ///< btAxisSweep3 broadphase instead of the dynamic tree
    /// Narrowphase only for pairs whose own bounds (not the broadphase tree's fattened ones) overlap.
    bool boundsCheck = engine::PhysicsTuning::CollideOnlyOverlappingBounds;
    float treeMargin = 0.05f;              ///< gDbvtMargin: how far the broadphase tree fattens bounds, metres
    int collideEvery = 1;                  ///< full collision detection on every n-th substep; between, contact points only refreshed
    bool topDown = false;                  ///< StackSolver: contacts solved from the highest first
    bool nncg = false;                     ///< btNNCGConstraintSolver instead of sequential impulses
    bool gjk = false;                      ///< boxes through GJK/EPA instead of the box-box detector
    float erp2 = 0.2f;                     ///< Bullet's m_erp2: how much of a shallow penetration a step corrects
    float globalCfm = 0.0f;                ///< m_globalCfm: contact softness (0: rigid)
    float sor = 1.0f;                      ///< m_sor: over-relaxation of each impulse
    float linearSlop = 0.0f;               ///< m_linearSlop, metres of penetration left alone
    float residualThreshold = 0.0f;        ///< m_leastSquaresResidualThreshold (0: every pass)
    float margin = -1.0f;                  ///< box collision margin, metres (< 0: the engine's)
    float aabbPadding = 0.02f;             ///< gContactBreakingThreshold, metres: pairs found this far apart
    bool absoluteBreaking = false;         ///< contact points kept up to aabbPadding apart, not a shape-relative distance
    float linearSleep = engine::PhysicsTuning::LinearSleepThreshold;   ///< m/s
    float angularSleep = engine::PhysicsTuning::AngularSleepThreshold; ///< rad/s
    bool simdRows = engine::PhysicsTuning::SimdContactRows;                 ///< ContactSolver: the solver's row step in SSE2 instead of Bullet's scalar one
    bool simdSetup = engine::PhysicsTuning::SimdContactSetup;  ///< ContactSolver: each substep's contact rows made in SSE2
    bool spreadPairs = engine::PhysicsTuning::SpreadPairRows;              ///< ContactSolver: a pass takes every pair's first point, then every second, ...
    float contactStiffness = 0.0f;         ///< N/m on every body (CF_HAS_CONTACT_STIFFNESS_DAMPING; 0: rigid contacts)
    float contactDamping = 0.0f;           ///< N s/m, with contactStiffness
    float inertiaScale = 1.0f;             ///< every block's inertia tensor times this (a stacking stabiliser)
    float redetectMove = engine::PhysicsTuning::RedetectionMove;             ///< SteadyBoxBoxAlgorithm: metres a box pair slides before its contacts are found again (0: every substep)
    float redetectTurn = engine::PhysicsTuning::RedetectionTurn;             ///< SteadyBoxBoxAlgorithm: radians a box pair turns before its contacts are found again

    std::string Label() const;
};

/// The engine's settings before its tuning for the tower: 10 substeps of 10 passes, no friction
/// anchors, every pair the broadphase tree finds, Bullet's gyroscopic term, slower sleeping,
/// Bullet's own solver and box-box contacts found every substep.
SolverSettings FormerSettings();
