/*
 * Checks listing and level seeding over HTTPS against a live server. One test posts statistics,
 * reads them back page by page, then changes the ranking and reads page one again. The other
 * starts the server on a one-level seed folder and then twice more without it, comparing the game
 * rounds and their pictures with the level files on disk. The tests share state with the fixture:
 * the server on its port, the client, and seedDir, which must be set before StartServer to have an
 * effect on that start.
 */
#include <gtest/gtest.h>

#include "BackendFixture.h"
#include "platform/engine/io/Files.h"
#include "services/records/GameRound.h"
#include "services/records/Statistic.h"

namespace backend_test {
namespace {

class ListTest : public BackendFixture {};

// Rows are posted in an order that differs from the ranking, so a list that merely followed the
// ids would fail. The page size of 2 splits the five rows over three pages.
TEST_F(ListTest, StatisticsPagesRunByTotalCountThenIdSoPageOneIsTheLeaderboard) {
    StartServer(2, false);
    const int totals[] = {5, 20, 20, 1, 7};  // stat_id 1..5
    for (int i = 0; i < 5; ++i) {
        // The record goes out with stat_id 0 and must come back numbered 1 to 5. The expected
        // pages below are written in terms of those ids.
        tower::Statistic s{0, 100 + i, 0, totals[i], 0, "0", "{}", ""};
        auto p = client->SendRecord<tower::Statistic>(rest::Method::Post, Url("/statistics/"), s);
        ASSERT_EQ(Await(p).stat_id, i + 1);
    }
    struct Case {
        int page;
        std::vector<int> statIds;
        bool hasNext;
        bool hasPrevious;
    };
    // Totals from high to low are 20, 20, 7, 5, 1, which gives ids 2, 3, 5, 1, 4. Ids 2 and 3 tie
    // at 20 and the lower id goes first.
    const Case cases[] = {
        {1, {2, 3}, true, false},
        {2, {5, 1}, true, true},
        {3, {4}, false, true},
    };
    const std::string base = "https://127.0.0.1:" + std::to_string(server->Port()) + "/statistics/?page=";
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        const Answer answer = Call(rest::Method::Get, "/statistics/?page=" + std::to_string(c.page));
        ASSERT_EQ(answer.status, 200);
        const engine::Json envelope = engine::Json::parse(answer.body);
        EXPECT_EQ(envelope["count"], 5);
        // A default Json is null, so page 3 must have a null next link and page 1 a null previous
        // link.
        EXPECT_EQ(envelope["next"], c.hasNext ? engine::Json(base + std::to_string(c.page + 1)) : engine::Json());
        EXPECT_EQ(envelope["previous"],
                  c.hasPrevious ? engine::Json(base + std::to_string(c.page - 1)) : engine::Json());

        auto page = engine::FromJson<tower::StatisticResponse>(answer.body);
        ASSERT_TRUE(page) << "the envelope's other keys are ignored";
        std::vector<int> ids;
        for (const auto& s : page->results) ids.push_back(s.stat_id);
        EXPECT_EQ(ids, c.statIds);
    }
    // Five rows at two per page end with page 3, and a page past the end is an error rather than
    // an empty list.
    EXPECT_EQ(Call(rest::Method::Get, "/statistics/?page=4").status, 404);

    // Every write shows in the next read of the same page.
    tower::Statistic raised{4, 103, 0, 50, 0, "0", "{}", ""};
    // Raising id 4 from 1 to 50 moves it from last place to first, above the two rows at 20.
    auto put = client->SendRecord<tower::Statistic>(rest::Method::Put, Url("/statistics/4/"), raised);
    Await(put);
    auto after = engine::FromJson<tower::StatisticResponse>(Call(rest::Method::Get, "/statistics/?page=1").body);
    ASSERT_TRUE(after && after->results.size() == 2);
    EXPECT_EQ(after->results[0].stat_id, 4);
    // A total of 90 beats the 50 just written, so the new row, id 6, must lead page one and the
    // count must grow to 6.
    auto post = client->SendRecord<tower::Statistic>(rest::Method::Post, Url("/statistics/"),
                                                     tower::Statistic{0, 200, 0, 90, 0, "0", "{}", ""});
    Await(post);
    const engine::Json grown = engine::Json::parse(Call(rest::Method::Get, "/statistics/?page=1").body);
    EXPECT_EQ(grown["count"], 6);
    EXPECT_EQ(grown["results"][0]["stat_id"], 6);

    // Filters keep their place in the page links.
    const Answer filtered = Call(rest::Method::Get, "/statistics/?account_id=102");
    // Accounts were given out as 100 + i, so 102 belongs to the third row posted. The count covers
    // the matching rows, not all six.
    const engine::Json envelope = engine::Json::parse(filtered.body);
    EXPECT_EQ(envelope["count"], 1);
    EXPECT_EQ(envelope["results"][0]["stat_id"], 3);
}

TEST_F(ListTest, SeedingLoadsEveryShippedLevelOnceAndFinishesAnInterruptedSeed) {
    const std::filesystem::path levels = BLOCKTOWER_CONTENT_DIR "/levels";
    std::vector<std::filesystem::path> layouts;
    for (const auto& e : std::filesystem::directory_iterator(levels)) {
        if (e.path().extension() == ".json") layouts.push_back(e.path());
    }
    // Directory iteration has no defined order. Sorting by path lets results[i] be compared with
    // layouts[i], which also requires the server to list the levels in that order.
    std::sort(layouts.begin(), layouts.end());
    ASSERT_GE(layouts.size(), 3u);

    // A first start that stopped after its first level.
    seedDir = DataDir() / "partial-levels";
    std::filesystem::create_directories(seedDir);
    // A level is a .json layout with a .png of the same stem, so both are copied.
    // replace_extension changes its path in place and is therefore applied to a temporary.
    std::filesystem::copy_file(layouts[0], seedDir / layouts[0].filename());
    std::filesystem::copy_file(std::filesystem::path(layouts[0]).replace_extension(".png"),
                               seedDir / std::filesystem::path(layouts[0].filename()).replace_extension(".png"));
    StartServer();
    // With seedDir empty again, the next starts are expected to load the full set of levels.
    seedDir.clear();

    // The first pass must add the missing levels without repeating the one already there; the
    // second must add nothing.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "start after the interrupted seed" : "another start on the same database");
        StartServer();
        auto rounds = client->GetJson<tower::GameRoundResponse>(Url("/gameround/?account_id=0"));
        const auto& results = Await(rounds).results;
        ASSERT_EQ(results.size(), layouts.size());
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            const tower::GameRound& round = results[i];
            EXPECT_TRUE(round.shared);
            EXPECT_EQ(round.account_id, 0);
            EXPECT_EQ(round.usage, "0");
            auto layout = engine::ReadFileText(layouts[i]);
            EXPECT_EQ(round.info, *layout);
            auto picture = engine::ReadFileText(std::filesystem::path(layouts[i]).replace_extension(".png"));
            auto download = client->Get(Url("/downloads/?media_id=" + std::to_string(round.media_id)));
            EXPECT_TRUE(Await(download).body == *picture);
            EXPECT_EQ(download.Value()->contentType, "image/png");
        }
        // A default directory_iterator is the end marker, so this counts the media files. One per
        // level means that no start stored a picture twice.
        EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(MediaDir()), {})),
                  layouts.size());
    }
}

}  // namespace
}  // namespace backend_test
