/*
 * Checks the Telvar helpers that finish inside the call, with no frame stepped: parsing colours,
 * drawing random numbers and colours, and timing a task. Where a helper takes a World, the random
 * tests first seed the generator reached through that world's TelvarContext, so their draws do not
 * depend on an earlier test. Rejected input shows in two places: the fallback value returned and
 * the text gathered by a LogCapture.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/Telvar.h"
#include "framework/TelvarContext.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

using TelvarEngine::Telvar;

TEST(TelvarHelpers, HexToColor) {
    struct Case {
        const char* name;
        const char* hex;
        engine::Color expected;
        bool reported;
    };
    const Case cases[] = {
        {"with hash", "#FF8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}, false},
        {"without hash, lower case", "00ff7f", {0.0f, 1.0f, 127.0f / 255.0f, 1.0f}, false},
        {"every hash removed", "#12#3456", {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f}, false},
        {"not hexadecimal", "#GG0000", engine::Color::black(), true},
        {"too short", "#FFF", engine::Color::black(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        // Has to exist before the call, and a new one per case keeps one case's report out of the
        // next.
        engine::LogCapture log;
        const engine::Color color = Telvar::HexToColor(world, c.hex);
        EXPECT_FLOAT_EQ(color.r, c.expected.r);
        EXPECT_FLOAT_EQ(color.g, c.expected.g);
        EXPECT_FLOAT_EQ(color.b, c.expected.b);
        EXPECT_FLOAT_EQ(color.a, c.expected.a);
        // Compared in both directions: valid input must stay unreported, and a report quotes the
        // text as passed, hash included.
        EXPECT_EQ(log.Contains(std::string(c.hex) + " is not a hexadecimal color "), c.reported);
    }
}

TEST(TelvarHelpers, RandomNumbersAvoidTheProhibitedValues) {
    engine::World world;
    TelvarEngine::TelvarContext::Of(world).Random().seed(7);
    std::set<int> seen;
    // Set equality also proves that both bounds can be drawn. With three permitted values, 300
    // draws make a missing one practically impossible.
    for (int i = 0; i < 300; ++i) seen.insert(Telvar::RandomNumberLessValue(world, 1, 4, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 4}));
    // Nothing is left in 5..5, so the answer is 0 although 0 lies outside the range.
    EXPECT_EQ(Telvar::RandomNumberLessValue(world, 5, 5, 5), 0);
    EXPECT_EQ(Telvar::RandomNumberLessValue(world, 5, 5, 4), 5);

    seen.clear();
    for (int i = 0; i < 300; ++i) seen.insert(Telvar::RandomNumberLessValues(world, 0, 5, {0, 2, 5}));
    EXPECT_EQ(seen, (std::set<int>{1, 3, 4}));
    // An empty list does not make 3..3 yield 3: the list form answers 0 here.
    EXPECT_EQ(Telvar::RandomNumberLessValues(world, 3, 3, {}), 0);

    engine::LogCapture log;
    EXPECT_EQ(Telvar::RandomNumberLessValues(world, 1, 3, {1, 2, 3}), 0);
    EXPECT_TRUE(log.Contains("The prohibed values list contains all number in the given range."));
}

TEST(TelvarHelpers, RandomColorsStayInTheirRanges) {
    engine::World world;
    TelvarEngine::TelvarContext::Of(world).Random().seed(11);
    for (int i = 0; i < 200; ++i) {
        const engine::Color any = Telvar::RandomColor(world);
        EXPECT_FLOAT_EQ(any.a, 1.0f);
        EXPECT_TRUE(any.r >= 0 && any.r <= 1 && any.g >= 0 && any.g <= 1 && any.b >= 0 && any.b <= 1);
        // The first three limits are upper bounds for red, green and blue; the last is a lower
        // bound for alpha.
        const engine::Color limited = Telvar::RandomColor(world, 0.2f, 0.5f, 0.0f, 0.8f);
        EXPECT_TRUE(limited.r >= 0 && limited.r <= 0.2f);
        EXPECT_TRUE(limited.g >= 0 && limited.g <= 0.5f);
        EXPECT_FLOAT_EQ(limited.b, 0.0f);
        EXPECT_TRUE(limited.a >= 0.8f && limited.a <= 1.0f);
    }
}

TEST(TelvarHelpers, TestPerformanceRunsTheTaskEveryIteration) {
    int runs = 0;
    const long long ms = Telvar::TestPerformance(25, [&] { ++runs; });
    EXPECT_EQ(runs, 25);
    EXPECT_GE(ms, 0);
}
