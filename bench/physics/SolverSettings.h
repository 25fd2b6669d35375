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

    std::string Label() const;
};

/// The engine's settings before its tuning for the tower: 10 substeps of 10 passes, no friction
/// anchors, every pair the broadphase tree finds, Bullet's gyroscopic term, slower sleeping.
SolverSettings FormerSettings();
