/*
 * Wraps a line of text by walking through it once, adding up character widths and remembering the
 * last place where a break was allowed. CanBreakBetween finds those places from the character
 * classes; WrapLine cuts there when the next character would overflow, and measures again what it
 * carries over to the next piece.
 */
#include "LineBreaking.h"

#include <string_view>

namespace engine {

namespace {

bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsOpeningPunctuation(char32_t c) {
    constexpr std::u32string_view opening = U"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\uFF08\uFF3B\uFF5B";
    return opening.find(c) != std::u32string_view::npos;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

void TrimTrailingSpaces(std::u32string& s) {
    while (!s.empty() && IsSpace(s.back())) s.pop_back();
}

void TrimLeadingSpaces(std::u32string& s) {
    size_t n = 0;
    while (n < s.size() && IsSpace(s[n])) ++n;
    s.erase(0, n);
}

}  // namespace

bool IsClosingPunctuation(char32_t c) {
    constexpr std::u32string_view closing =
        U")]},.;:!?%\u2019\u201D\u2026\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u30FC"
        U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF05";
    return closing.find(c) != std::u32string_view::npos;
}

// Punctuation is tested first, since many of its marks also lie within the ranges of
// IsIdeographic. In a run of spaces the break falls after the last one.
bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsClosingPunctuation(after) || IsOpeningPunctuation(before)) return false;
    if (IsSpace(before)) return !IsSpace(after);
    return IsIdeographic(before) || IsIdeographic(after);
}

// With widths of 1 and maxWidth 5, "ab cde" overflows at 'e' with lastBreak 3: "ab " is trimmed
// and put out, "cd" is carried over, and 'e' joins it. An empty line gives one empty piece.
std::vector<std::u32string> WrapLine(const std::u32string& line, float maxWidth,
                                     const std::function<float(char32_t)>& advance) {
    std::vector<std::u32string> out;
    std::u32string current;
    float width = 0.0f;
    // Index in `current` before which the line may break (npos: nowhere yet).
    size_t lastBreak = std::u32string::npos;
    // Needed after each cut, since width and lastBreak still describe the piece just put out.
    const auto measure = [&] {
        width = 0.0f;
        lastBreak = std::u32string::npos;
        for (size_t i = 0; i < current.size(); ++i) {
            width += advance(current[i]);
            if (i > 0 && CanBreakBetween(current[i - 1], current[i])) lastBreak = i;
        }
    };
    for (const char32_t c : line) {
        const float w = advance(c);
        if (width + w > maxWidth && !current.empty() && !IsClosingPunctuation(c)) {
            if (IsSpace(c)) {
                TrimTrailingSpaces(current);
                out.push_back(current);
                current.clear();
                measure();
                continue;
            }
            // With no earlier break to go back to, the word is cut right before `c`.
            if (CanBreakBetween(current.back(), c) || lastBreak == std::u32string::npos) {
                TrimTrailingSpaces(current);
                out.push_back(current);
                current.clear();
            } else {
                std::u32string rest = current.substr(lastBreak);
                current.resize(lastBreak);
                TrimTrailingSpaces(current);
                out.push_back(current);
                TrimLeadingSpaces(rest);
                current = std::move(rest);
            }
            measure();
        }
        // Spaces are dropped at the start of continued pieces, while the first piece keeps its
        // indentation.
        if (current.empty() && IsSpace(c) && !out.empty()) continue;
        if (!current.empty() && CanBreakBetween(current.back(), c)) lastBreak = current.size();
        current.push_back(c);
        width += w;
    }
    out.push_back(current);
    return out;
}

}  // namespace engine
