/*
 * Measures a simulated tower through TowerSim alone, so any world that a SimFactory can make is
 * judged by the same steps. The timing functions take medians of single-step times. The stability
 * function repeats a set of experiments per build, each on a freshly made tower, and folds the
 * results into one Stability.
 */
#include "TowerRows.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float Step = 0.02f;             // seconds
// Rounds to the nearest step, so a quotient just under a whole number loses none: 60 s is 3000
// steps.
constexpr int Seconds(float s) { return static_cast<int>(s / Step + 0.5f); }
constexpr int TimedTowers = 5;
constexpr int TimedSteps = 40;
constexpr float StoodMove = 0.005f;       // metres: the part above a removed middle block stays within
constexpr float ToppledDrop = 0.03f;      // metres the target drops when the part above topples
constexpr float ToppledTilt = 10.0f;      // degrees a block above tips when it topples

// Takes a copy because nth_element reorders it. An even count gives the upper middle value (index
// 20 of 40), and v must not be empty.
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Calls before ahead of each step but outside the clock, so the cost of waking pieces is not
// counted.
template <class Before>
double TimeSteps(TowerSim& sim, int steps, Before before) {
    std::vector<double> micros;
    for (int i = 0; i < steps; ++i) {
        before();
        const auto start = Clock::now();
        sim.Step();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return Median(micros);
}

std::vector<engine::Vector3> Positions(const TowerSim& sim) {
    std::vector<engine::Vector3> out;
    for (int i = 0; i < sim.PieceCount(); ++i) out.push_back(sim.Position(i));
    return out;
}

// Over the blocks from firstPiece up to the target (which may slide on the top without harm).
float LargestMove(const TowerSim& sim, const std::vector<engine::Vector3>& from, int firstPiece, int endPiece) {
    float largest = 0.0f;
    for (int i = firstPiece; i < endPiece; ++i) {
        // Pieces taken out have no meaningful move and are skipped.
        if (sim.Present(i)) largest = std::max(largest, engine::Vector3::Distance(sim.Position(i), from[static_cast<size_t>(i)]));
    }
    return largest;
}

float TiltDegrees(const engine::Quaternion& rotation) {
    const engine::Vector3 up = rotation * engine::Vector3::up();
    // Rounding can push up.y slightly past 1, where acos gives NaN, hence the clamp. A turn about
    // the vertical reads as 0 degrees.
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 57.2957795f;
}

void Run(TowerSim& sim, float seconds) {
    for (int i = 0; i < Seconds(seconds); ++i) sim.Step();
}

// Moves and awake counts keep the worst value over all builds, while stood, toppled and layers add
// up.
void AddBuildRows(const SimFactory& make, const TowerBuild& build, Stability& out) {
    const int perLayer = build.def.blocksPerLayer;
    const int target = build.def.layers * perLayer;  // one tower: the target follows the blocks
    {
        auto sim = make(build);
        const auto start = Positions(*sim);
        Run(*sim, 60.0f);
        out.leftAloneMoveMm = std::max(out.leftAloneMoveMm, LargestMove(*sim, start, 0, target) * 1000.0f);
        out.leftAloneAwake = std::max(out.leftAloneAwake, sim->AwakeCount());
    }
    {
        auto sim = make(build);
        const auto start = Positions(*sim);
        for (int i = 0; i < Seconds(10.0f); ++i) {
            // Woken before every step, or resting pieces could fall asleep and hide the creep.
            sim->WakeAll();
            sim->Step();
        }
        out.keptAwakeMoveMm = std::max(out.keptAwakeMoveMm, LargestMove(*sim, start, 0, target) * 1000.0f);
    }
    // The top layer is left out because it has no blocks above it to stand or topple.
    for (int layer = 0; layer < build.def.layers - 1; ++layer) {
        for (const bool alsoSide : {false, true}) {
            auto sim = make(build);
            Run(*sim, 1.0f);
            // Taken after a second of settling, so that settling is not counted as movement caused
            // by the removal.
            const auto settled = Positions(*sim);
            // Pieces are numbered layer by layer: with three to a layer, layer 2 loses block 7,
            // and block 6 as well when the side goes.
            sim->Remove(layer * perLayer + 1);
            if (alsoSide) sim->Remove(layer * perLayer);
            Run(*sim, 5.0f);
            const float drop = settled[static_cast<size_t>(target)].y - sim->Position(target).y;
            if (alsoSide) {
                bool tipped = false;
                for (int i = (layer + 1) * perLayer; i < target; ++i) tipped = tipped || TiltDegrees(sim->Rotation(i)) > ToppledTilt;
                out.toppled += drop > ToppledDrop || tipped ? 1 : 0;
            } else {
                const float moved = LargestMove(*sim, settled, (layer + 1) * perLayer, target);
                out.worstStandingMoveMm = std::max(out.worstStandingMoveMm, moved * 1000.0f);
                // LargestMove stops short of the target, so the target may slide but must not
                // drop.
                out.stood += moved < StoodMove && drop < StoodMove ? 1 : 0;
            }
        }
        ++out.layers;
    }
}

}  // namespace

// Each tower takes one untimed step first; the result is the median of the five towers' medians.
double AwakeStepMicros(const SimFactory& make, const TowerBuild& build) {
    std::vector<double> medians;
    for (int t = 0; t < TimedTowers; ++t) {
        auto sim = make(build);
        sim->Step();
        medians.push_back(TimeSteps(*sim, TimedSteps, [&] { sim->WakeAll(); }));
    }
    return Median(medians);
}

double StandingStepMicros(const SimFactory& make, const TowerBuild& build) {
    auto sim = make(build);
    for (int i = 0; i < Seconds(30.0f) && sim->AwakeCount() > 0; ++i) sim->Step();
    // The loop also ends when its 30 s run out, so sleep has to be checked again.
    if (sim->AwakeCount() > 0) return -1.0;
    return TimeSteps(*sim, 400, [] {});
}

Stability MeasureStability(const SimFactory& make, const TowerBuild& build, int jittered) {
    Stability out;
    // Seed 0 is the exact build, so jittered = 51 measures 52 builds.
    for (int seed = 0; seed <= jittered; ++seed) {
        TowerBuild b = build;
        b.jitterSeed = static_cast<unsigned>(seed);
        AddBuildRows(make, b, out);
    }
    return out;
}
