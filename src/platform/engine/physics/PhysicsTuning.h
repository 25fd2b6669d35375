#pragma once
// How the simulation is tuned for tabletop pieces (a tower of 18 layers of 25 mm wooden blocks):
// every setting PhysicsWorld gives Bullet, with its unit and the reason for its value. The
// physics bench builds its bare-Bullet baseline from these same values, and its --sweep mode
// measures the alternatives (substeps against passes, solver order, warm starting, split impulse,
// over-relaxation, softness, contact stiffness, slop, convergence thresholds, friction
// directions, margins, pair and breaking distances, broadphases, box-box against GJK, gyroscopic
// forces, sleeping, NNCG, scaled inertia, and each of the engine's own solver and contact parts).

namespace engine::PhysicsTuning {

// ---- stepping ---------------------------------------------------------------------------------
/// Simulation steps per fixed step (by default). With friction anchors, 5 substeps of 10 passes
/// keep the tower standing left alone (1.6 mm at most, all asleep) and with a block out of any
/// layer, and make the part above topple with two out, on all 52 builds tried (the exact one and
/// 51 with placement error); kept awake 10 s it creeps 3.3 mm. 6 x 8, the former setting, costs
/// 6 % more and has less margin: on those builds it drifts up to 1.7 mm with Bullet's own solver
/// parts and 2.3 mm (one build) with the engine's; 5 x 9 and 5 x 8 drift past 2 mm; at 4 substeps up to 12 passes let a layer above a missing block slide; 3 and 2 creep
/// apart or collapse unless the order is shuffled every pass, which keeps the tower awake and
/// costs what the substeps saved; scaled inertia (below) does not rescue them.
inline constexpr int Substeps = 5;
/// Contact solver passes per substep (by default): see Substeps.
inline constexpr int SolverIterations = 10;

// ---- contacts ---------------------------------------------------------------------------------
/// Push out of penetrations deeper than this without adding velocity, metres (negative: depth),
/// so landing pieces do not bounce off surfaces that have no restitution.
inline constexpr float SplitImpulsePenetrationThreshold = -0.001f;
/// Friction of every surface; Bullet multiplies the two sides' values (0.49: wood on wood).
inline constexpr float SurfaceFriction = 0.7f;
/// Friction holds each contact where it was made (Bullet's friction anchors) instead of only
/// braking its slide, on every solid object: without it a tower kept awake (a hand resting on it)
/// creeps a layer at a time and falls within seconds.
inline constexpr bool FrictionAnchors = true;
/// Contacts are looked for only between objects whose own bounds (each grown by Bullet's 20 mm
/// contact distance) overlap. Bullet's broadphase tree pairs objects whose bounds, fattened by a
/// further 50 mm, overlap: in the game's tower 864 pairs, of which fewer than 200 touch.
/// Skipping the rest takes about 40 us off each substep of the awake tower. The contacts are the
/// same, but found in another order, so settling differs as chaotically as after any change.
inline constexpr bool CollideOnlyOverlappingBounds = true;
/// Bullet's implicit gyroscopic term (a spinning body's axis precessing) on every body. Tabletop
/// pieces tumble for a fraction of a second, too briefly for it to show; it costs about 3 % of
/// the awake tower's step, so it is off.
inline constexpr bool GyroscopicForces = false;
/// The contact solver's passes run by the engine's own loop with each row's impulse in SSE2
/// (ContactSolver): the Bullet build the engine links runs them as scalar code. The same
/// equations; the awake tower's step about 15 % cheaper.
inline constexpr bool SimdContactRows = true;
/// Each substep's contact and friction rows made in SSE2 by the engine's contact solver, bit for
/// bit the rows Bullet's setup makes: about 9 % off the awake tower's step.
inline constexpr bool SimdContactSetup = true;
/// Whether a solver pass takes every touching pair's first contact point, then every pair's
/// second, and so on (consecutive rows then mostly push different bodies and the processor
/// overlaps them): 3-8 % off the awake tower's step, but the changed order converges worse, and
/// a tower kept awake 10 s creeps 4-13 mm instead of 1.8 mm. Off.
inline constexpr bool SpreadPairRows = false;
/// Box pairs that have moved less than this against each other since the box-box detector last
/// ran keep their contact points, depths refreshed, instead of running it again
/// (SteadyBoxBoxAlgorithm): a resting tower's pairs are found again only once they have slid
/// 0.1 mm or turned 1 mrad, while an arriving or fast piece, or a pair without points, is found
/// at once. With friction anchors a resting pair's points stay where they were made anyway, so
/// the tower settles as before; about 10 % off the awake tower's step.
inline constexpr float RedetectionMove = 1e-4f;  ///< metres
inline constexpr float RedetectionTurn = 1e-3f;  ///< radians
/// Sleeping bodies keep the bounds Bullet last gave them: nothing moves them unseen (a teleport
/// updates its body's bounds itself), so a standing tower costs no bounds work.
inline constexpr bool UpdateSleepingBounds = false;

// ---- sleeping ---------------------------------------------------------------------------------
/// Bodies slower than these for SleepDelay seconds fall asleep (tabletop pieces: below Bullet's
/// defaults, and sooner, before slow solver creep adds up). At 6 substeps a resting tower keeps a
/// little jitter: with 0.01 m/s and 0.1 rad/s it sleeps later and has crept 1.9 mm by then, with
/// these 0.8 mm (measured at 6 x 8); a toppling part or a sliding block is far faster.
inline constexpr float LinearSleepThreshold = 0.03f;  ///< m/s
inline constexpr float AngularSleepThreshold = 0.3f;  ///< rad/s
inline constexpr float SleepDelay = 0.5f;             ///< s

}  // namespace engine::PhysicsTuning
