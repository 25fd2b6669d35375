/*
 * Holds the record types to one JSON form: their keys match the columns the backend keeps, parsing
 * tolerates extra and missing keys but not wrong types, timestamps show the local clock, and list
 * text written from rows equals the dump of the same answer built as an object. Keys and
 * PublicColumns reduce records and column tables to lists of names, so order is compared along
 * with content.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/ListAnswer.h"
#include "backend/RecordBody.h"
#include "backend/RecordKind.h"
#include "services/records/Access.h"
#include "services/records/Account.h"
#include "services/records/Device.h"
#include "services/records/GameRound.h"
#include "services/records/ListEnvelope.h"
#include "services/records/Media.h"
#include "services/records/Promotion.h"
#include "services/records/RecordTimestamp.h"
#include "services/records/Statistic.h"

namespace {

using engine::Json;

std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    return keys;
}

std::vector<std::string> PublicColumns(const backend::RecordKind& kind) {
    std::vector<std::string> names;
    for (const auto& c : kind.columns) {
        // Columns marked internal do not appear in answers, so the record type has no key to match
        // them.
        if (!c.internal) names.push_back(c.name);
    }
    return names;
}

TEST(Records, KeysAreTheFieldNamesInOrderAndTheBackendStoresTheSame) {
    struct Case {
        const char* name;
        Json record;
        std::vector<std::string> keys;
        const backend::RecordKind& kind;
    };
    // Default-constructed records are enough, since every field is expected in the output even
    // when empty.
    const Case cases[] = {
        {"Access", tower::Access{}, {"account_id", "count", "avg_duration", "total_time", "last_updated"},
         backend::RecordKinds::Access()},
        {"Account", tower::Account{},
         {"account_id", "name", "age", "gender", "grade", "info", "media_id", "performance_id", "inventory_id",
          "created_time"},
         backend::RecordKinds::Account()},
        {"Device", tower::Device{}, {"dev_id", "UUID", "manufactor", "accounts_info", "extra", "created_time"},
         backend::RecordKinds::Device()},
        {"GameRound", tower::GameRound{},
         {"round_id", "account_id", "media_id", "shared", "usage", "info", "created_time"},
         backend::RecordKinds::GameRound()},
        {"Media", tower::Media{}, {"media_id", "type_id", "path", "data", "created_time"},
         backend::RecordKinds::Media()},
        {"Promotion", tower::Promotion{},
         {"prom_id", "title", "type_id", "valid", "start_time", "end_time", "info", "message"},
         backend::RecordKinds::Promotion()},
        {"Statistic", tower::Statistic{},
         {"stat_id", "account_id", "type_id", "total_count", "total_success", "total_time", "info", "created_time"},
         backend::RecordKinds::Statistic()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are held to the literal list, so renaming or moving a field on one side alone
        // fails here.
        EXPECT_EQ(Keys(c.record), c.keys);
        EXPECT_EQ(PublicColumns(c.kind), c.keys);
    }
    // Fixes the exact text: integers and booleans stay bare, there are no spaces, and usage is a
    // string although it looks like a number.
    EXPECT_EQ(engine::ToJson(tower::GameRound{3, 0, 9, true, "0", "{}", "t"}),
              R"({"round_id":3,"account_id":0,"media_id":9,"shared":true,"usage":"0","info":"{}","created_time":"t"})");
}

TEST(Records, AnswersWithExtraKeysParseAndMissingKeysStayEmpty) {
    auto statistic = engine::FromJson<tower::Statistic>(
        R"({"stat_id": 4, "total_count": 12, "owner": {"x": 1}, "url": "/statistics/4/"})");
    ASSERT_TRUE(statistic) << statistic.error();
    EXPECT_EQ(statistic->stat_id, 4);
    EXPECT_EQ(statistic->total_count, 12);
    EXPECT_EQ(statistic->info, "");

    struct Case {
        const char* name;
        std::string text;
        std::size_t results;
    };
    // The last case has no count, next or previous and must still parse.
    const Case cases[] = {
        {"full envelope", R"({"count": 2, "next": "https://x/?page=2", "previous": null,
                             "results": [{"dev_id": 1, "UUID": "a"}, {"dev_id": 2, "extra": "{}", "x": 0}]})", 2},
        {"empty results", R"({"count": 0, "next": null, "previous": null, "results": []})", 0},
        {"results only", R"({"results": [{"dev_id": 5}]})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = engine::FromJson<tower::DeviceResponse>(c.text);
        ASSERT_TRUE(page) << page.error();
        EXPECT_EQ(page->results.size(), c.results);
    }
    // Leniency covers keys, not types: an object in place of the array fails, and so does "1" for
    // a number.
    EXPECT_FALSE(engine::FromJson<tower::DeviceResponse>(R"({"results": {"dev_id": 1}})"));
    EXPECT_FALSE(engine::FromJson<tower::Device>(R"({"dev_id": "1"})"));

    tower::ListEnvelope<tower::Device> envelope{1, std::nullopt, std::string("https://h/?page=1"), {tower::Device{}}};
    const Json written = envelope;
    EXPECT_EQ(Keys(written), (std::vector<std::string>{"count", "next", "previous", "results"}));
    // An empty next is written as null; the key is not dropped.
    EXPECT_TRUE(written["next"].is_null());
}

TEST(Records, TimestampIsLocalWallClockWhateverTheZone) {
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards `saved` only tells
    // an unset TZ from an empty one.
    const std::string previous = saved ? saved : "";
    for (const char* zone : {"UTC", "Asia/Tokyo", "America/New_York", "Australia/Adelaide"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        std::tm local{};
        // tm counts years from 1900 and months from 0, so 121 and 2 mean March 2021.
        local.tm_year = 2021 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 4;
        local.tm_hour = 9;
        local.tm_min = 5;
        local.tm_sec = 3;
        // Lets mktime work out daylight saving: on this date it is in force in Adelaide and not in
        // New York.
        local.tm_isdst = -1;
        const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
        // The instants differ by zone but the text does not: in Tokyo it is 00:05:03 UTC, and
        // 09:05:03 is expected all the same, with Z as a fixed ending.
        EXPECT_EQ(tower::RecordTimestamp(when), "2021-03-04 09:05:03Z");
    }
    // TZ belongs to the whole process; the loop uses EXPECT, so a failure still reaches this
    // restore.
    if (saved) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    std::tm evening{};
    evening.tm_year = 1999 - 1900;
    evening.tm_mon = 11;
    evening.tm_mday = 31;
    evening.tm_hour = 23;
    evening.tm_min = 59;
    evening.tm_sec = 59;
    // Formats the fields as given, with no zone involved; month 11 becomes 12.
    EXPECT_EQ(tower::FormatRecordTimestamp(evening), "1999-12-31 23:59:59Z");
}


// A list answer is written straight from its rows; it must be the bytes that dumping the same
// answer built as an object gives, whatever the rows hold.
TEST(ListAnswer, IsTheDumpOfTheAnswerObject) {
    const auto dumped = [](const backend::RecordKind& kind, long long count, const Json& next, const Json& previous,
                           const std::vector<Json>& rows) {
        Json body = Json::object();
        body["count"] = count;
        body["next"] = next;
        body["previous"] = previous;
        Json results = Json::array();
        for (const Json& row : rows) results.push_back(backend::PublicRecord(kind, row));
        body["results"] = std::move(results);
        // Compact, with non-ASCII left unescaped; `replace` puts U+FFFD for invalid UTF-8, where
        // the default handler would throw.
        return body.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    const Json statistic = {{"stat_id", 7},  {"account_id", 3},  {"type_id", -2},       {"total_count", 40},
                            {"total_success", 1}, {"total_time", "12.5"}, {"info", "{\"a\":[1,\"x\"]}"},
                            {"created_time", "2024-01-02 03:04:05Z"}};
    Json odd = statistic;
    odd["info"] = "quote \" backslash \\ tab \t newline \n bell \x07 accents \xc3\xa9 \xe4\xb8\xad";
    // \xff and \xfe never occur in UTF-8, and \xe4\xb8 is a three-byte character missing its last
    // byte at the end of the string.
    odd["total_time"] = "cut \xff\xfe short \xe4\xb8";
    Json missing = statistic;
    // Without info, ListAnswerText has to treat an absent column just as PublicRecord does.
    missing.erase("info");
    // file_name, content_type and size are not among the public keys of Media, so they must not
    // reach the answer.
    const Json media = {{"media_id", 4},         {"type_id", 0},         {"path", "levels/1"},
                        {"data", "ab.png"},      {"created_time", "t"},  {"file_name", "ab.png"},
                        {"content_type", "image/png"}, {"size", 123456}};
    struct Case {
        const char* name;
        const backend::RecordKind& kind;
        long long count;
        Json next;
        Json previous;
        std::vector<Json> rows;
    };
    const Case cases[] = {
        {"no rows", backend::RecordKinds::Statistic(), 0, Json(), Json(), {}},
        {"one page of several", backend::RecordKinds::Statistic(), 250, "https://h/statistics/?page=3",
         "https://h/statistics/?a=%20&page=1", {statistic, statistic}},
        {"escapes, non-ASCII and invalid UTF-8", backend::RecordKinds::Statistic(), 1, Json(), Json(), {odd}},
        {"a missing column", backend::RecordKinds::Statistic(), 1, Json(), Json(), {missing}},
        {"internal columns left out", backend::RecordKinds::Media(), 1, Json(), Json(), {media}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text, not parsed JSON, is compared, so key order, escapes and spacing count.
        EXPECT_EQ(backend::ListAnswerText(c.kind, c.count, c.next, c.previous, c.rows),
                  dumped(c.kind, c.count, c.next, c.previous, c.rows));
    }
}

}  // namespace
