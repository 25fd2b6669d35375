#include "Sweep.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>

#include "BareTower.h"
#include "TowerRows.h"

namespace {

SolverSettings Anchored(int substeps, int iterations) {
    SolverSettings s;
    s.substeps = substeps;
    s.iterations = iterations;
    s.frictionAnchors = true;
    return s;
}

// Whether label contains any of the '|'-separated parts of match, or is one that starts with '='
// (every label when match is empty).
bool Matches(const std::string& label, const std::string& match) {
    if (match.empty()) return true;
    size_t from = 0;
    while (from <= match.size()) {
        const size_t bar = std::min(match.find('|', from), match.size());
        const std::string part = match.substr(from, bar - from);
        if (part.size() > 1 && part[0] == '=' ? label == part.substr(1) : !part.empty() && label.find(part) != std::string::npos) {
            return true;
        }
        from = bar + 1;
    }
    return false;
}

}  // namespace

std::vector<SolverSettings> SweepGrid() {
    std::vector<SolverSettings> grid;
    SolverSettings today;
    today.substeps = 10;
    today.iterations = 10;
    today.frictionAnchors = false;
    grid.push_back(today);
    grid.push_back(SolverSettings{});  // the engine's settings
    // Substeps against iterations, with friction anchors.
    for (const auto& [substeps, iterations] :
         {std::pair{10, 10}, {6, 10}, {5, 8}, {5, 6}, {4, 15}, {4, 12}, {4, 10}, {4, 8}, {3, 25}, {3, 20}, {3, 15}, {3, 12},
          {2, 30}, {2, 20}, {2, 15}, {1, 40}, {1, 30}}) {
        grid.push_back(Anchored(substeps, iterations));
    }
    // Sleeping sooner: with fewer substeps a resting tower keeps a little jitter above the old
    // thresholds, never sleeps, and creeps apart.
    for (const auto& [substeps, iterations] :
         {std::pair{6, 10}, {6, 8}, {5, 8}, {5, 6}, {4, 12}, {4, 10}, {4, 8}, {3, 20}, {3, 15}, {3, 12}, {2, 30}}) {
        SolverSettings s = Anchored(substeps, iterations);
        s.linearSleep = 0.03f;
        s.angularSleep = 0.3f;
        grid.push_back(s);
    }
    // And contacts solved from the top of the tower down.
    for (const auto& [substeps, iterations] : {std::pair{5, 6}, {4, 10}, {4, 8}, {3, 15}, {3, 20}}) {
        SolverSettings s = Anchored(substeps, iterations);
        s.linearSleep = 0.03f;
        s.angularSleep = 0.3f;
        s.topDown = true;
        grid.push_back(s);
    }
    // Pairs looked at only when nearly touching (and contact points kept up to that distance).
    for (const auto& [substeps, iterations] : {std::pair{4, 10}, {3, 15}}) {
        SolverSettings s = Anchored(substeps, iterations);
        s.aabbPadding = 0.002f;
        s.absoluteBreaking = true;
        grid.push_back(s);
    }
    // Passes stop once no contact's velocity changes by more than this in a pass (Bullet compares
    // the square of that change, in (m/s)^2, with m_leastSquaresResidualThreshold).
    for (const auto& [substeps, iterations] : {std::pair{6, 10}, {4, 15}, {3, 20}, {2, 30}}) {
        for (const float metresPerSecond : {1e-4f, 3e-4f, 1e-3f, 3e-3f}) {
            SolverSettings s = Anchored(substeps, iterations);
            s.residualThreshold = metresPerSecond * metresPerSecond;
            grid.push_back(s);
        }
    }
    // Full collision detection on every other (or third) substep, contact points refreshed between.
    for (const auto& [substeps, iterations, every] : {std::tuple{6, 10, 2}, {6, 10, 3}, {6, 8, 2}, {4, 12, 2}, {4, 10, 2}}) {
        SolverSettings s = Anchored(substeps, iterations);
        s.collideEvery = every;
        grid.push_back(s);
    }
    // Fewer substeps with more passes, in random order.
    for (const auto& [substeps, iterations] : {std::pair{3, 12}, {3, 15}, {3, 20}, {2, 20}, {2, 25}, {2, 30}}) {
        SolverSettings s = Anchored(substeps, iterations);
        s.randomOrder = true;
        grid.push_back(s);
    }
    // Within the budget once pairs go by their own bounds: substeps against passes again.
    for (const auto& [substeps, iterations] : {std::pair{6, 10}, {5, 8}, {4, 12}, {4, 10}, {3, 16}, {3, 14}, {2, 26}, {2, 22}}) {
        for (const bool random : {false, true}) {
            SolverSettings s = Anchored(substeps, iterations);
            s.boundsCheck = true;
            s.randomOrder = random;
            grid.push_back(s);
        }
    }
    // Ways to keep the tower still with fewer passes: order, warm starting, over-relaxation, interleaving.
    for (const auto& [substeps, iterations] : {std::pair{5, 8}, {4, 10}, {3, 14}}) {
        const std::function<void(SolverSettings&)> changes[] = {
            [](SolverSettings& s) { s.symmetricOrder = true; },
            [](SolverSettings& s) { s.shuffledOnce = true; },
            [](SolverSettings& s) { s.topDown = true; },
            [](SolverSettings& s) { s.warmStarting = 0.95f; },
            [](SolverSettings& s) { s.warmStarting = 1.0f; },
            [](SolverSettings& s) { s.sor = 1.2f; },
            [](SolverSettings& s) { s.interleave = true; },
            [](SolverSettings& s) { s.gyroscopic = false; },
            [](SolverSettings& s) { s.erp2 = 0.1f; },
            [](SolverSettings& s) { s.linearSlop = 1e-4f; },
            [](SolverSettings& s) { s.linearSlop = 5e-4f; },
            [](SolverSettings& s) { s.globalCfm = 1e-4f; },
            [](SolverSettings& s) { s.splitThreshold = -1e-5f; },
            [](SolverSettings& s) { s.linearSleep = 0.05f; s.angularSleep = 0.5f; },
        };
        for (const auto& change : changes) {
            SolverSettings s = Anchored(substeps, iterations);
            s.boundsCheck = true;
            change(s);
            grid.push_back(s);
        }
    }
    // One change at a time from the engine's settings.
    const SolverSettings base;
    auto vary = [&](auto change) {
        SolverSettings s = base;
        change(s);
        grid.push_back(s);
    };
    vary([](SolverSettings& s) { s.frictionAnchors = false; });
    vary([](SolverSettings& s) { s.splitImpulse = false; });
    vary([](SolverSettings& s) { s.splitThreshold = -0.04f; });
    vary([](SolverSettings& s) { s.splitThreshold = -0.0001f; });
    vary([](SolverSettings& s) { s.warmStarting = 0.7f; });
    vary([](SolverSettings& s) { s.warmStarting = 0.95f; });
    vary([](SolverSettings& s) { s.warmStarting = 0.0f; });
    vary([](SolverSettings& s) { s.frictionDirectionCaching = true; });
    vary([](SolverSettings& s) { s.twoFrictionDirections = true; });
    vary([](SolverSettings& s) { s.randomOrder = true; });
    vary([](SolverSettings& s) { s.interleave = true; });
    vary([](SolverSettings& s) { s.fixedFrictionDirection = true; });
    vary([](SolverSettings& s) { s.gyroscopic = false; });
    vary([](SolverSettings& s) { s.axisSweep = true; });
    vary([](SolverSettings& s) { s.boundsCheck = true; });
    vary([](SolverSettings& s) { s.treeMargin = 0.002f; });
    vary([](SolverSettings& s) { s.axisSweep = true; s.aabbPadding = 0.002f; });
    vary([](SolverSettings& s) { s.boundsCheck = true; s.aabbPadding = 0.002f; });
    vary([](SolverSettings& s) { s.topDown = true; });
    vary([](SolverSettings& s) { s.nncg = true; });
    vary([](SolverSettings& s) { s.gjk = true; });
    vary([](SolverSettings& s) { s.erp2 = 0.3f; });
    vary([](SolverSettings& s) { s.globalCfm = 1e-3f; });
    vary([](SolverSettings& s) { s.sor = 1.3f; });
    vary([](SolverSettings& s) { s.linearSlop = 2e-5f; });
    vary([](SolverSettings& s) { s.residualThreshold = 1e-4f; });
    vary([](SolverSettings& s) { s.residualThreshold = 1e-3f; });
    vary([](SolverSettings& s) { s.margin = 0.0005f; });
    vary([](SolverSettings& s) { s.margin = 0.004f; });
    vary([](SolverSettings& s) { s.aabbPadding = 0.002f; });
    vary([](SolverSettings& s) { s.aabbPadding = 0.002f; s.absoluteBreaking = true; });
    vary([](SolverSettings& s) { s.linearSleep = 0.03f; s.angularSleep = 0.3f; });
    vary([](SolverSettings& s) { s.linearSleep = 0.005f; s.angularSleep = 0.05f; });
    return grid;
}

void PrintSweep(bool withStability, int jittered, int shard, int shards, const std::string& match) {
    const TowerBuild build;
    const std::vector<SolverSettings> grid = SweepGrid();
    std::printf("| settings (bare Bullet, game tower) | awake step | vs today | left alone 60 s | awake after | "
                "kept awake 10 s | middle out: stood | worst move above | middle+side out: toppled | all rows |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    double today = 0.0;
    for (size_t i = 0; i < grid.size(); ++i) {
        const SolverSettings& s = grid[i];
        const SimFactory make = [&s](const TowerBuild& b) { return std::make_unique<BareTower>(b, s); };
        const bool wanted = static_cast<int>(i % static_cast<size_t>(shards)) == shard && Matches(s.Label(), match);
        if (!wanted && i != 0) continue;
        const double awake = AwakeStepMicros(make, build);
        if (i == 0) today = awake;
        if (!wanted) continue;
        std::printf("| %s | %.0f us | ", s.Label().c_str(), awake);
        std::printf(today > 0.0 ? "x%.2f |" : "- |", today / awake);
        if (withStability) {
            const Stability r = MeasureStability(make, build, jittered);
            std::printf(" %.2f mm | %d | %.2f mm | %d of %d | %.2f mm | %d of %d | %s |\n", r.leftAloneMoveMm,
                        r.leftAloneAwake, r.keptAwakeMoveMm, r.stood, r.layers, r.worstStandingMoveMm, r.toppled,
                        r.layers, r.Met() ? "met" : "MISSED");
        } else {
            std::printf(" | | | | | | |\n");
        }
        std::fflush(stdout);
    }
}
