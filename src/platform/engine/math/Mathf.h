/*
 * Small inline scalar functions for clamping, interpolation, wrapping and rounding, without shared
 * state. The angle functions build on Repeat, and the interpolating ones mostly on Clamp01.
 */
#pragma once
// Scalar helpers in the scene's conventions (angles in degrees).

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
inline int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0.
inline float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

/// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    // Floor rounds downwards, so negatives wrap up: Repeat(-30, 360) is -30 + 360 = 330. The clamp
    // catches rounding error at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // A triangle wave: with length 3, t = 4 gives 3 - |4 - 3| = 2, already on the way back.
    return length - std::fabs(t - length);
}

/// Shortest difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20: the short way round.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshooting and makes the last step land exactly.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude; the Epsilon term takes over near zero, where
    // a relative one would vanish.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

/// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float Round(float f) { return std::nearbyint(f); }
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }

inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t² - 2t³, flat at both ends: t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

inline bool IsFinite(float f) { return std::isfinite(f); }

}  // namespace engine::Mathf
