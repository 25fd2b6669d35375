#include "Sweep.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>

#include "BareTower.h"
#include "TowerRows.h"

namespace {

SolverSettings Stepped(int substeps, int iterations) {
    SolverSettings s;
    s.substeps = substeps;
    s.iterations = iterations;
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
    grid.push_back(FormerSettings());
    grid.push_back(SolverSettings{});  // the engine's settings
    // Substeps against passes, with the engine's other settings, in Bullet's order and in random
    // order (a new order every pass: dearer, but it keeps fewer substeps from creeping).
    for (const auto& [substeps, iterations] :
         {std::pair{10, 10}, {6, 10}, {6, 9}, {6, 8}, {5, 10}, {5, 9}, {5, 8}, {5, 6}, {4, 15}, {4, 12}, {4, 10}, {4, 8},
          {3, 25}, {3, 20}, {3, 16}, {3, 14}, {3, 12}, {2, 30}, {2, 26}, {2, 22}, {2, 20}, {1, 40}, {1, 30}}) {
        grid.push_back(Stepped(substeps, iterations));
    }
    for (const auto& [substeps, iterations] :
         {std::pair{6, 10}, {5, 8}, {4, 12}, {4, 10}, {3, 18}, {3, 16}, {3, 14}, {3, 12}, {2, 30}, {2, 26}, {2, 22}}) {
        SolverSettings s = Stepped(substeps, iterations);
        s.randomOrder = true;
        grid.push_back(s);
    }
    // The cheap ones with each remedy for creep and bounce: order, warm starting, over-relaxation,
    // interleaving, softness, slop, split impulse, sleeping.
    for (const auto& [substeps, iterations] : {std::pair{5, 8}, {4, 10}, {3, 14}}) {
        const std::function<void(SolverSettings&)> changes[] = {
            [](SolverSettings& s) { s.symmetricOrder = true; },
            [](SolverSettings& s) { s.shuffledOnce = true; },
            [](SolverSettings& s) { s.topDown = true; },
            [](SolverSettings& s) { s.warmStarting = 0.95f; },
            [](SolverSettings& s) { s.warmStarting = 1.0f; },
            [](SolverSettings& s) { s.sor = 1.2f; },
            [](SolverSettings& s) { s.interleave = true; },
            [](SolverSettings& s) { s.frictionDirectionCaching = true; },
            [](SolverSettings& s) { s.erp2 = 0.1f; },
            [](SolverSettings& s) { s.linearSlop = 1e-4f; },
            [](SolverSettings& s) { s.linearSlop = 5e-4f; },
            [](SolverSettings& s) { s.globalCfm = 1e-4f; },
            [](SolverSettings& s) { s.splitThreshold = -1e-5f; },
            [](SolverSettings& s) { s.linearSleep = 0.05f; s.angularSleep = 0.5f; },
            [](SolverSettings& s) { s.gyroscopic = !s.gyroscopic; },
        };
        for (const auto& change : changes) {
            SolverSettings s = Stepped(substeps, iterations);
            change(s);
            grid.push_back(s);
        }
    }
    // Passes stop once no contact's velocity changes by more than this in a pass (Bullet compares
    // the square of that change, in (m/s)^2, with m_leastSquaresResidualThreshold). A stack never
    // gets there in a few passes: below about 10 mm/s every pass runs.
    for (const auto& [substeps, iterations] : {std::pair{6, 10}, {4, 15}, {3, 20}, {2, 30}}) {
        for (const float metresPerSecond : {1e-4f, 1e-3f, 1e-2f, 3.2e-2f}) {
            SolverSettings s = Stepped(substeps, iterations);
            s.residualThreshold = metresPerSecond * metresPerSecond;
            grid.push_back(s);
        }
    }
    // Full collision detection on every other (or third) substep, contact points refreshed between.
    for (const auto& [substeps, iterations, every] : {std::tuple{6, 10, 2}, {6, 10, 3}, {6, 8, 2}, {4, 12, 2}, {4, 10, 2}}) {
        SolverSettings s = Stepped(substeps, iterations);
        s.collideEvery = every;
        grid.push_back(s);
    }
    // Inertia scaled up (slower turning, a classic stacking stabiliser) at fewer substeps. On nine
    // builds: 6 x 8 and 5 x 8 keep every row at x1.5 to x4 (left alone 0.7-1.9 mm), but kept
    // awake 10 s the tower creeps 14-39 mm from x3; 5 x 8 at x2 held on all 52 builds (1.5 mm left
    // alone, 9 mm kept awake) for about 10 % less than 5 x 10, at the price of blocks that turn
    // half as fast when they fall, so it is not used. 5 x 6 and every 4- and 3-substep setting
    // miss at every factor: 2.5-10 mm left alone, layers above a missing block slide.
    for (const auto& [substeps, iterations] : {std::pair{6, 8}, {5, 8}, {5, 6}, {4, 10}, {4, 8}, {3, 16}, {3, 12}}) {
        for (const float k : {1.5f, 2.0f, 3.0f, 4.0f}) {
            SolverSettings s = Stepped(substeps, iterations);
            s.inertiaScale = k;
            grid.push_back(s);
        }
    }
    // Softer contacts at fewer substeps: softness with a stiffer correction, and contacts given
    // a stiffness and damping (Bullet turns them into a softness and correction per contact).
    // On nine builds softness with erp2 0.3-0.4 and stiffness-damped contacts let the tower sink
    // and fall; softness with sor 0.9 drifts 2.5-6.4 mm and lets layers slide. One combination
    // holds at 4 substeps: 4 x 10 with cfm 1e-5, erp2 0.3 and inertia x2 kept every row on all 52
    // builds (1.6 mm left alone) for about 20 % less than 5 x 10, but kept awake 10 s the tower
    // creeps 36 mm and falling pieces turn half as fast, so it is not used.
    for (const auto& [substeps, iterations] : {std::pair{5, 8}, {4, 10}}) {
        const std::function<void(SolverSettings&)> changes[] = {
            [](SolverSettings& s) { s.globalCfm = 1e-5f; s.erp2 = 0.3f; },
            [](SolverSettings& s) { s.globalCfm = 1e-4f; s.erp2 = 0.4f; },
            [](SolverSettings& s) { s.globalCfm = 1e-5f; s.sor = 0.9f; },
            [](SolverSettings& s) { s.contactStiffness = 3e4f; s.contactDamping = 30.0f; },
            [](SolverSettings& s) { s.contactStiffness = 1e5f; s.contactDamping = 100.0f; },
            [](SolverSettings& s) { s.contactStiffness = 1e5f; s.contactDamping = 1000.0f; },
            [](SolverSettings& s) { s.inertiaScale = 2.0f; s.globalCfm = 1e-5f; s.erp2 = 0.3f; },
        };
        for (const auto& change : changes) {
            SolverSettings s = Stepped(substeps, iterations);
            change(s);
            grid.push_back(s);
        }
    }
    // The engine's own solver loop and row setup in SSE2 and box pairs that have barely moved
    // keeping their contact points, each taken away and all; pairs' points spread through a pass.
    // They keep the stability rows as they were (5 x 10 on 52 builds: 1.58 mm left alone with all
    // three, 1.57 mm with none) and together take about a third off the step. Spreading the
    // points saves a further 3-8 %, but the tower kept awake then creeps 4-13 mm.
    for (const auto& [substeps, iterations] : {std::pair{6, 8}, {5, 10}, {5, 8}, {4, 10}}) {
        const std::function<void(SolverSettings&)> changes[] = {
            [](SolverSettings& s) { s.simdRows = false; },
            [](SolverSettings& s) { s.simdSetup = false; },
            [](SolverSettings& s) { s.spreadPairs = true; },
            [](SolverSettings& s) { s.redetectMove = s.redetectTurn = 0.0f; },
            [](SolverSettings& s) { s.redetectMove = 5e-4f; s.redetectTurn = 5e-3f; },
            [](SolverSettings& s) { s.simdRows = s.simdSetup = false; s.redetectMove = s.redetectTurn = 0.0f; },
        };
        for (const auto& change : changes) {
            SolverSettings s = Stepped(substeps, iterations);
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
    vary([](SolverSettings& s) { s.fixedFrictionDirection = true; });
    vary([](SolverSettings& s) { s.randomOrder = true; });
    vary([](SolverSettings& s) { s.interleave = true; });
    vary([](SolverSettings& s) { s.topDown = true; });
    vary([](SolverSettings& s) { s.nncg = true; });
    vary([](SolverSettings& s) { s.gjk = true; });
    vary([](SolverSettings& s) { s.gyroscopic = !s.gyroscopic; });
    vary([](SolverSettings& s) { s.boundsCheck = !s.boundsCheck; });
    vary([](SolverSettings& s) { s.boundsCheck = false; s.treeMargin = 0.002f; });
    vary([](SolverSettings& s) { s.boundsCheck = false; s.axisSweep = true; });
    vary([](SolverSettings& s) { s.axisSweep = true; s.aabbPadding = 0.002f; });
    vary([](SolverSettings& s) { s.erp2 = 0.3f; });
    vary([](SolverSettings& s) { s.globalCfm = 1e-3f; });
    vary([](SolverSettings& s) { s.sor = 1.3f; });
    vary([](SolverSettings& s) { s.linearSlop = 2e-5f; });
    vary([](SolverSettings& s) { s.margin = 0.0005f; });
    vary([](SolverSettings& s) { s.margin = 0.004f; });
    vary([](SolverSettings& s) { s.aabbPadding = 0.002f; });
    vary([](SolverSettings& s) { s.aabbPadding = 0.002f; s.absoluteBreaking = true; });
    vary([](SolverSettings& s) { s.linearSleep = 0.01f; s.angularSleep = 0.1f; });
    vary([](SolverSettings& s) { s.linearSleep = 0.005f; s.angularSleep = 0.05f; });
    return grid;
}

void PrintSweep(bool withStability, int jittered, int shard, int shards, const std::string& match) {
    const TowerBuild build;
    const std::vector<SolverSettings> grid = SweepGrid();
    std::printf("| settings (bare Bullet, game tower) | awake step | vs former | left alone 60 s | awake after | "
                "kept awake 10 s | middle out: stood | worst move above | middle+side out: toppled | all rows |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    double former = 0.0;  // the first row's awake step
    for (size_t i = 0; i < grid.size(); ++i) {
        const SolverSettings& s = grid[i];
        const SimFactory make = [&s](const TowerBuild& b) { return std::make_unique<BareTower>(b, s); };
        const bool wanted = static_cast<int>(i % static_cast<size_t>(shards)) == shard && Matches(s.Label(), match);
        if (!wanted && i != 0) continue;
        const double awake = AwakeStepMicros(make, build);
        if (i == 0) former = awake;
        if (!wanted) continue;
        std::printf("| %s | %.0f us | ", s.Label().c_str(), awake);
        std::printf(former > 0.0 ? "x%.2f |" : "- |", former / awake);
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
