/*
 * Runs a line wrapper over a table of English, Chinese and mixed texts, with a measure that makes
 * width a plain character count. Each result is compared whole, then its later lines are checked
 * for the closing punctuation that must not start a line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/render/LineBreaking.h"

namespace engine {
namespace {

// Every character one unit wide, so a width of N holds N characters.
float OneUnit(char32_t) { return 1.0f; }

TEST(LineBreaking, WrapsAtSpacesAndIdeographsButNeverStartsALineWithClosingPunctuation) {
    struct Case {
        const char* name;
        std::u32string text;
        float width;
        std::vector<std::u32string> lines;
    };
    // A line may fill the width exactly: "one two" is 7 characters, and the space at the break
    // belongs to neither line.
    const Case cases[] = {
        {"english words", U"one two three", 7.0f, {U"one two", U"three"}},
        {"a word wider than the line is cut", U"abcdefgh", 3.0f, {U"abc", U"def", U"gh"}},
        {"chinese between characters", U"积木塔积木塔", 3.0f, {U"积木塔", U"积木塔"}},
        {"a comma at the break hangs on its line", U"积木塔，积木", 3.0f, {U"积木塔，", U"积木"}},
        {"a full stop after the width hangs too", U"一二三。四五", 3.0f, {U"一二三。", U"四五"}},
        {"an opening bracket moves to the next line", U"一二（三）", 3.0f, {U"一二", U"（三）"}},
        {"english comma stays with its word", U"aa, bb", 3.0f, {U"aa,", U"bb"}},
        {"mixed text breaks at the space", U"Player 玩家", 7.0f, {U"Player", U"玩家"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = WrapLine(c.text, c.width, OneUnit);
        EXPECT_EQ(lines, c.lines);
        for (size_t i = 1; i < lines.size(); ++i) {
            // front() on an empty string is undefined, so this has to stop the test first.
            ASSERT_FALSE(lines[i].empty());
            EXPECT_FALSE(IsClosingPunctuation(lines[i].front()));
        }
    }
}

}  // namespace
}  // namespace engine
