// Start-up cost of the level pictures: 20 cached pictures read and decoded by the level manager
// when the list arrives, beside reading and decoding the same files bare.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/engine/core/World.h"
#include "platform/engine/device/DataFolder.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/picture/PictureCodec.h"
#include "services/GameRoundMgr.h"

namespace {

constexpr int Levels = 20;

/// A cache folder of 20 pictures: the shipped level pictures in turn, or 256x256 noise (the
/// worst case for PNG).
class CacheFolder {
public:
    explicit CacheFolder(bool noise) {
        root = std::filesystem::temp_directory_path() / ("blocktower-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "textures");
        std::mt19937 random(7);
        for (int i = 0; i < Levels; ++i) {
            engine::Bytes bytes;
            if (noise) {
                engine::Picture picture(256, 256);
                for (auto& p : picture.pixels) p = static_cast<std::uint8_t>(random());
                bytes = *engine::EncodePng(picture);
            } else {
                const auto file = engine::ContentFolder() / "levels" / ("level0" + std::to_string(i % 3 + 1) + ".png");
                bytes = *engine::ReadFileBytes(file);
            }
            const auto path = root / "textures" / (std::to_string(i + 1) + ".png");
            engine::WriteFileAtomic(path, bytes);
            files.push_back(path);
        }
    }
    ~CacheFolder() { std::filesystem::remove_all(root); }
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    std::filesystem::path root;
    std::vector<std::filesystem::path> files;
};

std::vector<tower::GameRound> Rounds() {
    std::vector<tower::GameRound> rounds;
    for (int i = 0; i < Levels; ++i) rounds.push_back({i + 1, 0, 100 + i, true, "0", "{}", ""});
    return rounds;
}

void LevelManagerLoad(benchmark::State& state) {
    engine::SetLogEnabled(false);
    const CacheFolder cache(state.range(0) != 0);
    engine::World world;
    tower::GameRoundMgr* manager = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        manager = world.CreateGameObject("GameRoundMgr")->AddComponent<tower::GameRoundMgr>();
        manager->dataFolder = cache.root;
    }
    manager->Start();  // the cache folder path; no frame runs, so no request is ever sent
    const auto rounds = Rounds();
    for (auto _ : state) {
        manager->OnGetGameRound(rounds);
        if (!manager->GetRoundTexture(Levels - 1)) state.SkipWithError("picture not loaded from the cache");
    }
    engine::SetLogEnabled(true);
}
BENCHMARK(LevelManagerLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BareDecode(benchmark::State& state) {
    const CacheFolder cache(state.range(0) != 0);
    for (auto _ : state) {
        for (const auto& file : cache.files) {
            auto picture = engine::DecodePicture(*engine::ReadFileBytes(file));
            benchmark::DoNotOptimize(picture);
        }
    }
}
BENCHMARK(BareDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
