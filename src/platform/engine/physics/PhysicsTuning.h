#pragma once
// How the simulation is tuned for tabletop pieces (a tower of 18 layers of 25 mm wooden blocks):
// every setting PhysicsWorld gives Bullet, with its unit and the reason for its value. The
// physics bench builds its bare-Bullet baseline from these same values, and its --sweep mode
// measures the alternatives (substeps against passes, solver order, warm starting, split impulse,
// over-relaxation, softness, slop, convergence thresholds, friction directions, margins, pair and
// breaking distances, broadphases, box-box against GJK, gyroscopic forces, sleeping, NNCG).

namespace engine::PhysicsTuning {

// ---- stepping ---------------------------------------------------------------------------------
/// Simulation steps per fixed step (by default). With friction anchors, 6 substeps of 8 passes
/// are the cheapest setting found that keeps the tower standing when left alone, kept awake, and
/// with a block out of any layer, with a margin, on every build tried (nine, with placement
/// error). 5 x 10 costs 6 % less and passes by less (1.6 mm left alone, 2.9 mm kept awake 10 s);
/// 5 x 9 and 5 x 8 drift past 2 mm; at 4 substeps up to 12 passes let a layer above a missing
/// block slide; 3 and 2 creep apart or collapse unless the order is shuffled every pass, which
/// keeps the tower awake and costs what the substeps saved.
inline constexpr int Substeps = 6;
/// Contact solver passes per substep (by default): at 6 substeps 8 keep every stability row
/// (0.96 mm left alone, 1.8 mm kept awake 10 s) for a sixth less than 10.
inline constexpr int SolverIterations = 8;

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
/// Sleeping bodies keep the bounds Bullet last gave them: nothing moves them unseen (a teleport
/// updates its body's bounds itself), so a standing tower costs no bounds work.
inline constexpr bool UpdateSleepingBounds = false;

// ---- sleeping ---------------------------------------------------------------------------------
/// Bodies slower than these for SleepDelay seconds fall asleep (tabletop pieces: below Bullet's
/// defaults, and sooner, before slow solver creep adds up). At 6 substeps a resting tower keeps a
/// little jitter: with 0.01 m/s and 0.1 rad/s it sleeps later and has crept 1.9 mm by then, with
/// these 0.8 mm; a toppling part or a sliding block is far faster.
inline constexpr float LinearSleepThreshold = 0.03f;  ///< m/s
inline constexpr float AngularSleepThreshold = 0.3f;  ///< rad/s
inline constexpr float SleepDelay = 0.5f;             ///< s

}  // namespace engine::PhysicsTuning
