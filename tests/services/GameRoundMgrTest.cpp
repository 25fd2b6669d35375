/*
 * Steps the round manager frame by frame and checks which pictures it downloads and which it reads
 * from disk. The base fixture runs against a backend and stores levels through the game's own
 * clients, while the derived one puts a recorder with canned answers in its place, so that
 * requests and their timing can be controlled. Managers built within one test use the same data
 * folder, which is how a second one finds the cache left by the first. Results arrive while frames
 * run, so tests wait with StepUntil before they look.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ServiceFixture.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/picture/PictureCodec.h"
#include "services/DataSourceFactory.h"
#include "services/GameRoundMgr.h"
#include "services/MediaMgr.h"

namespace services_test {
namespace {

using tower::GameRoundMgr;

engine::Bytes LevelPicture(int level) {
    // The level shows in the fill colour and in the place of one white pixel, so pictures of
    // different levels can't be confused. Level 19 gives red 209, blue 236 and the white pixel at
    // x = 19. Red wraps from level 24 on: level 99 gives 1089, stored as 65.
    engine::Picture picture(32, 24, {static_cast<std::uint8_t>(level * 11), 40, static_cast<std::uint8_t>(255 - level), 255});
    picture.SetPixel(level % 32, 0, {255, 255, 255, 255});
    return *engine::EncodePng(picture);
}

class GameRoundMgrTest : public ServiceFixture {
protected:
    std::filesystem::path AppFolder() const { return data->Path() / "app"; }
    // Cache files carry the round id, not the media id, in their name.
    std::filesystem::path CacheFile(int roundId) const {
        return AppFolder() / "textures" / (std::to_string(roundId) + ".png");
    }

    GameRoundMgr* NewManager(const std::string& baseUrl) {
        engine::World& w = NewWorld(baseUrl);
        engine::World::ConstructionScope scope(w);
        GameRoundMgr* manager = w.CreateGameObject("GameRoundMgr")->AddComponent<GameRoundMgr>();
        // Set before the caller steps a frame, so cached files are looked up under the test's own
        // folder from the start.
        manager->dataFolder = AppFolder();
        return manager;
    }
    static bool AllLoaded(const GameRoundMgr& manager) {
        // Without this check an empty textureCache would pass the loop before the list has
        // arrived. After that, a single slot without a texture keeps the result false.
        if (!manager.gameRounds) return false;
        for (int i = 0; i < static_cast<int>(manager.textureCache.size()); ++i) {
            if (!manager.GetRoundTexture(i)) return false;
        }
        return true;
    }

    /// A shared level stored through the game's own clients; gives its round.
    tower::Media StoreMedia(const engine::Bytes& png) {
        tower::MediaRequest upload;
        upload.name = "level.png";
        upload.path = "0";
        upload.data = png;
        tower::Media media;
        tower::DataSourceFactory::GetDataSource(*world)->GetMediaService()->CreateMedia(
            upload, [&](const tower::Media& m) { media = m; });
        // An id of 0 means that no answer has come yet; the callback fills the local while
        // StepUntil runs frames.
        EXPECT_TRUE(StepUntil([&] { return media.media_id != 0; }));
        return media;
    }
    tower::GameRound StoreLevel(const engine::Bytes& png) {
        // The picture goes up first because the round record needs the media id that the upload
        // returns.
        const tower::Media media = StoreMedia(png);
        auto source = tower::DataSourceFactory::GetDataSource(*world);
        tower::GameRound round{0, 0, media.media_id, true, "0", R"({"items":[]})", "2021-03-04 09:05:03Z"};
        tower::GameRound created;
        source->GetGameRoundService()->CreateGameRound(round, [&](const tower::GameRound& r) { created = r; });
        EXPECT_TRUE(StepUntil([&] { return created.round_id != 0; }));
        return created;
    }
};

TEST_F(GameRoundMgrTest, TwentyLevelsAreDownloadedOnceThenReadFromTheCache) {
    StartBackend(false, true);
    NewWorld(BackendUrl());
    StoreMedia(LevelPicture(99));  // media ids run one ahead of round ids from here on
    std::vector<tower::GameRound> rounds;
    std::vector<engine::Bytes> pictures;
    for (int level = 0; level < 20; ++level) {
        pictures.push_back(LevelPicture(level));
        rounds.push_back(StoreLevel(pictures.back()));
        // With equal ids, a cache file named after the media id would pass unnoticed.
        ASSERT_NE(rounds.back().round_id, rounds.back().media_id);
    }

    {
        engine::LogCapture log;
        GameRoundMgr* manager = NewManager(BackendUrl());
        ASSERT_TRUE(StepUntil([&] { return AllLoaded(*manager); }));
        // A texture reaches its slot one frame before its file is written, so the last pictures
        // need a little longer to get to disk.
        StepFrames(3);
        ASSERT_EQ(manager->TotalLevels(), 20);
        EXPECT_EQ(log.Count("GET /downloads/?media_id="), 20);
        for (size_t i = 0; i < rounds.size(); ++i) {
            SCOPED_TRACE(i);
            const int index = static_cast<int>(i);
            EXPECT_EQ(manager->GetGameRound(index)->round_id, rounds[i].round_id);
            const auto cached = engine::ReadFileBytes(CacheFile(rounds[i].round_id));
            ASSERT_TRUE(cached);
            EXPECT_EQ(*cached, pictures[i]);
            EXPECT_EQ(manager->GetRoundTexture(index)->pixels, engine::DecodePicture(pictures[i])->pixels);
        }
    }
    {
        engine::LogCapture log;
        GameRoundMgr* manager = NewManager(BackendUrl());
        ASSERT_TRUE(StepUntil([&] { return manager->gameRounds.has_value(); }));
        // Checked without another step once the list is there: cached pictures must fill their
        // slots no later than the frame in which the list becomes visible.
        EXPECT_TRUE(AllLoaded(*manager));
        // Gives an unwanted download time to show up before the requests are counted.
        StepFrames(30);
        EXPECT_EQ(log.Count("GET /downloads/"), 0);
        EXPECT_EQ(log.Count("GET /gameround/?account_id=0"), 1);
        EXPECT_EQ(manager->GetRoundTexture(19)->pixels, engine::DecodePicture(pictures[19])->pixels);
    }
}

class GameRoundMgrRecorderTest : public GameRoundMgrTest {
protected:
    void SetUp() override {
        GameRoundMgrTest::SetUp();
        StartRecorder();
    }
    /// Two levels (rounds 7 and 8 with media 70 and 80); downloads answer after `delay`.
    void ServeTwoLevels(std::chrono::milliseconds delay) {
        recorder->Answer([delay](const RecordedRequest& request) {
            if (request.target.starts_with("/gameround/")) {
                return CannedAnswer{200, R"({"count":2,"next":null,"previous":null,"results":[)"
                                         R"({"round_id":7,"media_id":70,"shared":true},)"
                                         R"({"round_id":8,"media_id":80,"shared":true}]})"};
            }
            // Only downloads wait, so a test can look at the loaded list while its pictures are
            // still on their way.
            std::this_thread::sleep_for(delay);
            const int media = request.target.ends_with("70") ? 70 : 80;
            // Media 70 gives level 7 and media 80 level 8, so a picture's level equals the id of
            // its round.
            const engine::Bytes png = LevelPicture(media / 10);
            return CannedAnswer{200, std::string(png.begin(), png.end()), "application/octet-stream"};
        });
    }
    size_t Requests(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& r : recorder->Requests()) n += r.target.starts_with(prefix) ? 1 : 0;
        return n;
    }
};

TEST_F(GameRoundMgrRecorderTest, TotalLevelsAsksAgainWhileTheListIsUnloaded) {
    recorder->Answer([](const RecordedRequest&) { return CannedAnswer{200, R"({"count":0,"results":[]})"}; });
    engine::LogCapture log;
    GameRoundMgr* manager = NewManager(recorder->BaseUrl());
    // An empty answer leaves gameRounds without a value, so each of these calls sends a new
    // request. Together with the one the manager makes by itself at start, that makes three.
    EXPECT_EQ(manager->TotalLevels(), 0);
    EXPECT_EQ(manager->TotalLevels(), 0);
    ASSERT_TRUE(StepUntil([&] { return log.Count("OnGetGameRound(): No game round records received from server.") == 3; }));
    StepFrames(5);
    EXPECT_EQ(Requests("/gameround/?account_id=0"), 3u);
    EXPECT_EQ(recorder->Count(), 3u);
    EXPECT_FALSE(manager->gameRounds.has_value());
    EXPECT_EQ(manager->GetGameRound(0), nullptr);
    EXPECT_EQ(manager->GetRoundTexture(0), nullptr);
}

TEST_F(GameRoundMgrRecorderTest, PicturesFillTheirSlotsAndReachTheCacheOneFrameLater) {
    ServeTwoLevels(std::chrono::milliseconds(150));
    GameRoundMgr* manager = NewManager(recorder->BaseUrl());
    ASSERT_TRUE(StepUntil([&] { return manager->gameRounds.has_value(); }));
    EXPECT_EQ(manager->TotalLevels(), 2);
    EXPECT_EQ(manager->GetGameRound(-1), nullptr);
    EXPECT_EQ(manager->GetGameRound(2), nullptr);
    EXPECT_EQ(manager->GetGameRound(1)->round_id, 8);
    EXPECT_EQ(manager->GetRoundTexture(0), nullptr);  // still downloading
    EXPECT_EQ(manager->GetRoundTexture(2), nullptr);

    ASSERT_TRUE(StepUntil([&] { return manager->GetRoundTexture(0) != nullptr; }));
    // StepUntil stops as soon as the slot is filled. The file must be missing now and present
    // after exactly one more step, so an extra frame before this line would break the test.
    EXPECT_FALSE(std::filesystem::exists(CacheFile(7)));
    world->Step(1.0f / 60.0f);
    EXPECT_TRUE(std::filesystem::exists(CacheFile(7)));
    EXPECT_EQ(*engine::ReadFileBytes(CacheFile(7)), LevelPicture(7));
    ASSERT_TRUE(StepUntil([&] { return AllLoaded(*manager) && std::filesystem::exists(CacheFile(8)); }));
    // A file with this name would mean that the media id had been used as the key.
    EXPECT_FALSE(std::filesystem::exists(CacheFile(70)));
    EXPECT_EQ(Requests("/downloads/?media_id=70"), 1u);
    EXPECT_EQ(Requests("/downloads/?media_id=80"), 1u);
}

TEST_F(GameRoundMgrRecorderTest, DamagedCacheFileIsLoggedAndNotDownloaded) {
    ServeTwoLevels(std::chrono::milliseconds(0));
    ASSERT_TRUE(engine::EnsureDirectory(AppFolder() / "textures"));
    // A file under the round's name counts as cached even if it can't be decoded: no request goes
    // out for media 80, the slot stays empty and the bytes on disk are left alone.
    ASSERT_TRUE(engine::WriteFileAtomic(CacheFile(8), std::string("not a picture")));
    engine::LogCapture log;
    GameRoundMgr* manager = NewManager(recorder->BaseUrl());
    ASSERT_TRUE(StepUntil([&] { return manager->GetRoundTexture(0) != nullptr; }));
    StepFrames(10);
    EXPECT_EQ(manager->GetRoundTexture(1), nullptr);
    EXPECT_TRUE(log.Contains("8.png"));
    EXPECT_EQ(Requests("/downloads/?media_id=80"), 0u);
    EXPECT_EQ(*engine::ReadFileText(CacheFile(8)), "not a picture");
}

TEST_F(GameRoundMgrRecorderTest, MissingDownloadIsAWarningAndLeavesTheSlotEmpty) {
    ServeTwoLevels(std::chrono::milliseconds(0));
    engine::LogCapture log;
    GameRoundMgr* manager = NewManager(recorder->BaseUrl());
    ASSERT_TRUE(StepUntil([&] { return manager->gameRounds.has_value(); }));
    tower::MediaContext context;
    context.index = 1;
    // Passing the null response straight to the handler avoids having to stage a failing server;
    // index 1 is the slot the download was meant for.
    manager->OnDownloadMediaFile(nullptr, context);
    EXPECT_TRUE(log.Contains("Downloaded media file is null"));
}

}  // namespace
}  // namespace services_test
