#pragma once
// What the tower bench measures on any simulated tower: the step's cost awake and standing, and
// the stability rows (left alone, kept awake, a middle block out, a middle and a side block out).

#include "TowerSim.h"

/// Median cost of one fixed step with every piece kept awake, microseconds.
double AwakeStepMicros(const SimFactory& make, const TowerBuild& build);
/// Median cost of one fixed step once every piece is asleep, microseconds (< 0: it never slept).
double StandingStepMicros(const SimFactory& make, const TowerBuild& build);

struct Stability {
    float leftAloneMoveMm = 0.0f;   ///< largest block move in 60 s left alone
    int leftAloneAwake = 0;         ///< pieces still awake after it
    float keptAwakeMoveMm = 0.0f;   ///< largest block move in 10 s with every piece kept awake
    int stood = 0;                  ///< middle block out of a layer below the top: the rest stood
    int toppled = 0;                ///< middle and side block out: the part above toppled
    int layers = 0;                 ///< layers tried for each (every layer below the top), times builds
    float worstStandingMoveMm = 0;  ///< largest block move above a removed middle block

    bool Met() const {
        return leftAloneMoveMm < 2.0f && leftAloneAwake == 0 && stood == layers && toppled == layers;
    }
};

/// The stability rows on the exact build and on `jittered` builds with placement error.
Stability MeasureStability(const SimFactory& make, const TowerBuild& build, int jittered);
