#pragma once
// Where a line of text may be wrapped: after spaces, and between Chinese, Japanese or Korean
// characters, except that no line may start with closing punctuation ("，", "。", ")") nor end
// with opening punctuation ("（", "“").

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// True when a line may end after `before` and the next start with `after`.
bool CanBreakBetween(char32_t before, char32_t after);
/// Punctuation that must not start a line.
bool IsClosingPunctuation(char32_t c);

/// Splits one line (no newlines) so that each piece is at most `maxWidth` wide where a break
/// allows it; `advance` gives a character's width. Closing punctuation that would overflow stays
/// on its line (it hangs); a word wider than the whole width is cut. Spaces at the break go.
std::vector<std::u32string> WrapLine(const std::u32string& line, float maxWidth,
                                     const std::function<float(char32_t)>& advance);

}  // namespace engine
