// The edit flow end to end: a bot stacks blocks from the dispenser with the mouse and records the
// tower; the backend then holds it as a new level with its picture, and the next start lists it.

#include <gtest/gtest.h>

#include <filesystem>

#include "E2eWorld.h"
#include "layout/LevelInfo.h"
#include "platform/engine/picture/PictureCodec.h"
#include "platform/rest/RestClient.h"
#include "services/records/GameRound.h"

namespace e2e {
namespace {

int ShippedLevels() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BLOCKTOWER_CONTENT_DIR "/levels")) {
        count += entry.path().extension() == ".json";
    }
    return count;
}

template <class T>
bool Settle(rest::RestClient& client, rest::Promise<T>& promise) {
    for (auto end = std::chrono::steady_clock::now() + 10s; !promise.IsSettled() && std::chrono::steady_clock::now() < end;) {
        client.Wait(0.01);
    }
    return promise.IsResolved();
}

TEST(LevelRecording, ARecordedTowerBecomesANewLevelWithItsPicture) {
    E2eWorld world;
    ASSERT_FALSE(HasFailure()) << world.ServerLogs();
    const int shipped = ShippedLevels();
    auto builder = world.StartClient("builder", {"--autoplay-record", "--pace", "fast"});
    const auto code = builder->Wait(60s);
    ASSERT_EQ(code, 0) << world.TraceOf("builder").Dump() << builder->Log();
    EXPECT_EQ(world.TraceOf("builder").Events("autoplay").size(), 10u) << "edit, 7 carries, record, quit";

    rest::RestClient client({world.certs.caFile.string(), ""});
    const std::string base = "https://127.0.0.1:" + std::to_string(world.backendPort) + "/";
    auto rounds = client.GetJson<tower::GameRoundResponse>(base + "gameround/?account_id=0");
    ASSERT_TRUE(Settle(client, rounds));
    ASSERT_EQ(static_cast<int>(rounds.Value()->results.size()), shipped + 1);
    const tower::GameRound& recorded = rounds.Value()->results.back();
    const auto layout = tower::LevelInfo::Parse(recorded.info);
    ASSERT_TRUE(layout) << recorded.info;
    ASSERT_EQ(layout->items.size(), 7u) << recorded.info;
    EXPECT_EQ(layout->items.back().type, "BearToy");
    EXPECT_GT(layout->items.back().pos.y, layout->items.front().pos.y + 0.04f) << "the bear sits on the tower";

    auto picture = client.Get(base + "downloads/?media_id=" + std::to_string(recorded.media_id));
    ASSERT_TRUE(Settle(client, picture));
    const std::string& body = picture.Value()->body;
    const auto decoded = engine::DecodePicture(engine::Bytes(body.begin(), body.end()));
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_GT(decoded->width, 0);

    auto next = world.StartClient("next", {"--frames", "240"});
    ASSERT_TRUE(next->Wait(30s).has_value());
    const auto levels = world.TraceOf("next").Events("levels");
    ASSERT_FALSE(levels.empty()) << world.TraceOf("next").Dump();
    EXPECT_EQ(levels.back()["count"], shipped + 1);
}

}  // namespace
}  // namespace e2e
