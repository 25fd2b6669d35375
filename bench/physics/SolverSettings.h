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
