/*
 * Runs a table of .NET-style format patterns through engine::Format and compares the text. The
 * results are computed while the table is built, and the loop then compares them under each case's
 * name.
 */
#include <gtest/gtest.h>

#include "platform/engine/text/Formatter.h"

// 2.25 is exact in binary, so F1 meets a true tie and rounds it away from zero to 2.3. The pattern
// 00 sets a minimum width, so 123 is not cut. Doubled braces print as one.
TEST(Formatter, PatternsOfTheGameMessages) {
    struct Case { const char* name; std::string actual; const char* expected; };
    const Case cases[] = {
        {"plain index", engine::Format("Player {0} wins", "Ann"), "Player Ann wins"},
        {"two digits", engine::Format("0:{0:00}", 7), "0:07"},
        {"two digits, wide", engine::Format("{0:00}", 123), "123"},
        {"reordered", engine::Format("{1} / {0}", 3, 5), "5 / 3"},
        {"fixed", engine::Format("{0:F1}", 2.25), "2.3"},
        {"custom decimals", engine::Format("{0:0.00}", 0.5f), "0.50"},
        {"decimal digits", engine::Format("{0:D3}", 42), "042"},
        {"grouped", engine::Format("{0:N0}", 1234567), "1,234,567"},
        {"width", engine::Format("[{0,4}]", 7), "[   7]"},
        {"escaped braces", engine::Format("{{{0}}}", 1), "{1}"},
        {"float default", engine::Format("{0}", 0.5), "0.5"},
        {"missing argument stays", engine::Format("{0} and {1}", "a"), "a and {1}"},
        {"negative rounding to zero", engine::Format("{0:0}", -0.2), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}
