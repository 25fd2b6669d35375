// The game's tower through PhysicsWorld beside the same bodies on bare Bullet with the same
// settings: the fixed step's cost awake and standing, its growth with taller towers and a second
// tower, and the stability rows, as tab-separated rows for bench/rows.py. --sweep prints the
// exploration grid of Bullet's settings instead (long: minutes per setting with --stability).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include "BareTower.h"
#include "EngineTower.h"
#include "Sweep.h"
#include "TowerRows.h"
#include "platform/engine/log/Log.h"

namespace {

// Builds with placement error the default stability rows also run on.
constexpr int JitteredBuilds = 2;

std::unique_ptr<TowerSim> MakeEngine(const TowerBuild& b) { return std::make_unique<EngineTower>(b); }
std::unique_ptr<TowerSim> MakeBare(const TowerBuild& b) { return std::make_unique<BareTower>(b, SolverSettings{}); }

// Everything but the layer and tower counts keeps its TowerBuild default, so the rows differ in
// size alone.
TowerBuild Tower(int layers, int towers = 1) {
    TowerBuild b;
    b.def.layers = layers;
    b.towers = towers;
    return b;
}

// Each row holds a label, value, unit, comparison value, comparison name and target, split by
// tabs. Fields with nothing to say stay empty but keep their tab, so the columns line up for the
// reader of the rows.
void PrintCosts() {
    const TowerBuild game = Tower(18);
    const double awake = AwakeStepMicros(MakeEngine, game);
    const double bareAwake = AwakeStepMicros(MakeBare, game);
    const SolverSettings former = FormerSettings();
    const double formerAwake =
        AwakeStepMicros([&](const TowerBuild& b) { return std::make_unique<BareTower>(b, former); }, game);
    const double standing = StandingStepMicros(MakeEngine, game);
    const double bareStanding = StandingStepMicros(MakeBare, game);
    std::printf("physics: game tower (18 x 3 blocks of 75 x 25 x 25 mm) step, every piece awake\t%.1f\tus\t%.1f\t"
                "bare Bullet, same settings\t<= 1000 us; ratio <= 1.2\n", awake, bareAwake);
    // Both sides run on bare Bullet, so the difference comes from the settings and not from the
    // engine layer.
    std::printf("physics: game tower awake step on bare Bullet, these settings against the former 10 x 10\t%.1f\tus\t%.1f\t"
                "former settings\t\n", bareAwake, formerAwake);
    // This row has a seventh field: 1 normally, 0 when the standing time comes back negative.
    std::printf("physics: game tower step, standing (asleep)\t%.1f\tus\t%.1f\tbare Bullet, same settings\t"
                "<= 200 us; ratio <= 1.2\t%d\n", standing, bareStanding, standing >= 0.0 ? 1 : 0);
    const struct {
        const char* label;
        TowerBuild build;
    } growth[] = {{"physics: awake step, tower of 27 layers", Tower(27)},
                  {"physics: awake step, tower of 36 layers", Tower(36)},
                  {"physics: awake step, two 18-layer towers in one world", Tower(18, 2)}};
    // Each row is set against the 18-layer awake time measured above. Two 18-layer towers have 108
    // blocks, as many as one of 36 layers, so those two rows show what height adds at an equal
    // block count.
    for (const auto& g : growth) {
        std::printf("%s\t%.1f\tus\t%.1f\t18 layers\t\n", g.label, AwakeStepMicros(MakeEngine, g.build), awake);
    }
}

void PrintStability() {
    const Stability r = MeasureStability(MakeEngine, Tower(18), JitteredBuilds);
    // The exact build runs besides the jittered ones: 2 + 1 = 3.
    const int builds = JitteredBuilds + 1;
    std::printf("physics: tower left alone 60 s, largest block move (%d builds)\t%.2f\tmm\t\t\t< 2 mm\n", builds,
                r.leftAloneMoveMm);
    std::printf("physics: tower left alone 60 s, pieces awake\t%d\tpieces\t\t\t== 0\n", r.leftAloneAwake);
    std::printf("physics: tower kept awake 10 s (a hand on it), largest block move\t%.2f\tmm\t\t\t\n", r.keptAwakeMoveMm);
    // The expected count is the number of cases tried, so a single fallen tower misses the target.
    std::printf("physics: middle block out of a layer below the top, tower stands (layers x builds)\t%d\tof %d\t\t\t"
                "== %d\n", r.stood, r.layers, r.layers);
    std::printf("physics: middle block out, largest move above it\t%.2f\tmm\t\t\t< 5 mm\n", r.worstStandingMoveMm);
    std::printf("physics: middle and side block out of a layer, part above topples (layers x builds)\t%d\tof %d\t\t\t"
                "== %d\n", r.toppled, r.layers, r.layers);
}

// The loop stops one short of the end, so a flag given last, without a value, yields the fallback
// instead of reading past the arguments. The first occurrence wins, and text that is not a number
// becomes 0 through atoi.
int IntAfter(int argc, char** argv, const char* flag, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) return std::atoi(argv[i + 1]);
    }
    return fallback;
}

// Whatever follows the flag is taken as its text, even another flag: with "--match --stability"
// the text is "--stability", and Has still finds that flag as well.
std::string TextAfter(int argc, char** argv, const char* flag) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) return argv[i + 1];
    }
    return "";
}

bool Has(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Done before any tower is built, so engine logging is off during every timing.
    engine::SetLogEnabled(false);
    if (Has(argc, argv, "--help")) {
        std::printf("physics_bench              cost and stability rows (tab-separated, for bench/rows.py)\n"
                    "physics_bench --sweep      the grid of Bullet settings: awake cost only\n"
                    "  --stability              and every stability row (minutes per setting)\n"
                    "  --jittered N             on N builds with placement error besides the exact one (0)\n"
                    "  --shard I --shards N     only every N-th setting from the I-th\n"
                    "  --match A|=B             only settings whose label contains A or is B\n");
        return 0;
    }
    // A sweep replaces the default rows. The shard count is raised to at least 1, so "--shards 0"
    // or an unreadable number means the whole grid in one part; the shard index is passed on
    // unchecked.
    if (Has(argc, argv, "--sweep")) {
        PrintSweep(Has(argc, argv, "--stability"), IntAfter(argc, argv, "--jittered", 0), IntAfter(argc, argv, "--shard", 0),
                   std::max(1, IntAfter(argc, argv, "--shards", 1)), TextAfter(argc, argv, "--match"));
        return 0;
    }
    PrintCosts();
    PrintStability();
    return 0;
}
