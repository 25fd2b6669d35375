// The edit flow end to end: a bot stacks blocks from the dispensers, with the mouse or with the
// simulated headset's hand, and records the tower; the backend then holds it as a new level with
// its picture of the tower alone, and the next start lists it.

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "E2eWorld.h"
#include "layout/LevelInfo.h"
#include "platform/engine/picture/PictureCodec.h"
#include "platform/rest/RestClient.h"
#include "services/records/GameRound.h"

namespace e2e {
namespace {

// Counts the level files instead of fixing a number, so shipping another level does not break the
// test.
int ShippedLevels() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BLOCKTOWER_CONTENT_DIR "/levels")) {
        // The comparison adds 1 for a .json file and 0 for anything else.
        count += entry.path().extension() == ".json";
    }
    return count;
}

// Returns false for a rejected promise as well as for one still pending after 10 s.
template <class T>
bool Settle(rest::RestClient& client, rest::Promise<T>& promise) {
    for (auto end = std::chrono::steady_clock::now() + 10s; !promise.IsSettled() && std::chrono::steady_clock::now() < end;) {
        client.Wait(0.01);
    }
    return promise.IsResolved();
}

// Pixels of the menu's text and panels: near white, or the panels' slate blue-grey. The tower,
// the table, the floor and the sky have neither.
int PanelPixels(const engine::Picture& picture) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto* p = &picture.pixels[static_cast<size_t>((y * picture.width + x) * 4)];
            const int r = p[0], g = p[1], b = p[2];
            const bool white = r > 225 && g > 225 && b > 225;
            const bool slate = std::abs(r - 64) < 14 && std::abs(g - 69) < 14 && std::abs(b - 82) < 14 && b > r;
            count += white || slate;
        }
    }
    return count;
}

TEST(LevelRecording, ARecordedTowerBecomesANewLevelWithAPictureOfItAlone) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        size_t grabs;
    };
    const Case cases[] = {
        {"mouse", {"--autoplay-record", "--pace", "fast"}, 0},
        {"simulated hands", {"--vr-sim", "--autoplay-record", "--pace", "fast"}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        E2eWorld world;
        ASSERT_NE(world.backendPort, 0) << world.ServerLogs();
        const int shipped = ShippedLevels();
        auto builder = world.StartClient("builder", c.flags);
        const auto code = builder->Wait(90s);
        const Trace trace = world.TraceOf("builder");
        ASSERT_EQ(code, 0) << trace.Dump() << builder->Log();
        EXPECT_EQ(trace.Events("autoplay").size(), 10u) << "edit, 7 carries, record, quit";
        const auto grabs = trace.Events("grab");
        const auto releases = trace.Events("release");
        ASSERT_EQ(grabs.size(), c.grabs);
        ASSERT_EQ(releases.size(), c.grabs);
        for (size_t i = 0; i < grabs.size(); ++i) {
            EXPECT_EQ(grabs[i]["hand"], "right");
            EXPECT_EQ(releases[i]["hand"], "right");
            EXPECT_EQ(grabs[i]["object"], i + 1 == grabs.size() ? "BearToy" : "Block");
            EXPECT_EQ(releases[i]["object"], grabs[i]["object"]);
            EXPECT_LT(grabs[i]["t"].get<double>(), releases[i]["t"].get<double>());
        }

        rest::RestClient client({world.certs.caFile.string(), ""});
        const std::string base = "https://127.0.0.1:" + std::to_string(world.backendPort) + "/";
        auto rounds = client.GetJson<tower::GameRoundResponse>(base + "gameround/?account_id=0");
        ASSERT_TRUE(Settle(client, rounds));
        ASSERT_EQ(static_cast<int>(rounds.Value()->results.size()), shipped + 1);
        const tower::GameRound& recorded = rounds.Value()->results.back();
        const auto layout = tower::LevelInfo::Parse(recorded.info);
        ASSERT_TRUE(layout) << recorded.info;
        ASSERT_EQ(layout->items.size(), 7u) << "the spares in the dispensers are not part of it: " << recorded.info;
        EXPECT_EQ(layout->items.back().type, "BearToy");
        EXPECT_GT(layout->items.back().pos.y, layout->items.front().pos.y + 0.04f) << "the bear sits on the tower";

        auto picture = client.Get(base + "downloads/?media_id=" + std::to_string(recorded.media_id));
        ASSERT_TRUE(Settle(client, picture));
        const std::string& body = picture.Value()->body;
        const auto decoded = engine::DecodePicture(engine::Bytes(body.begin(), body.end()));
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_GT(decoded->width, 0);
        if (const char* keep = std::getenv("BLOCKTOWER_KEEP_PICTURES")) {
            std::ofstream(std::filesystem::path(keep) / (std::string(c.name) + ".png"), std::ios::binary) << body;
        }
        EXPECT_EQ(PanelPixels(*decoded), 0) << "no menu text or panel in the level's picture";

        auto next = world.StartClient("next", {"--frames", "240"});
        ASSERT_TRUE(next->Wait(30s).has_value());
        const auto levels = world.TraceOf("next").Events("levels");
        ASSERT_FALSE(levels.empty()) << world.TraceOf("next").Dump();
        EXPECT_EQ(levels.back()["count"], shipped + 1);
    }
}

}  // namespace
}  // namespace e2e
