/*
 * Expands patterns whose items look like {index,width:spec}. FormatMessage cuts the pattern into
 * items, checks each index, asks FormatArg::Format for the text and pads it. Format returns
 * strings as they are and sends numbers to CustomNumber or to one of the letter formats. The
 * number helpers work on digits without a sign and put the sign on last, so grouping and zero
 * padding need not deal with it. A bad item is logged and copied unchanged into the result.
 */
#include "Formatter.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "../log/Log.h"

namespace engine {

namespace {

// Digits of |v| rounded to `decimals` places, halves away from zero as the game's platform does.
std::string FixedDigits(double v, int decimals) {
    // Rounding comes before formatting because fmt takes the exact tie 0.125 to the even 0.12;
    // here 12.5 rounds to 13 and gives 0.13.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(v) * scale) / scale;
    return fmt::format("{:.{}f}", rounded, decimals);
}

// Sign in front of digits (built by append: GCC 12 misreads "-" + std::string under -O3).
std::string Signed(bool negative, const std::string& digits) {
    std::string out = negative ? "-" : "";
    out.append(digits);
    return out;
}

// Expects digits without a sign. A comma follows a digit when the whole digits left are a multiple
// of three: 1234567.5 gets them with 6 and 3 left, giving 1,234,567.5.
std::string GroupThousands(const std::string& digits) {
    const size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    const std::string rest = dot == std::string::npos ? "" : digits.substr(dot);
    std::string out;
    const int n = static_cast<int>(whole.size());
    for (int i = 0; i < n; ++i) {
        out += whole[static_cast<size_t>(i)];
        const int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + rest;
}

// A value that rounds to zero loses its sign: -0.004 at 2 decimals scales to 0.4, rounds to 0 and
// prints as 0.00.
bool IsNegative(double v, int decimals) {
    return v < 0 && std::round(std::fabs(v) * std::pow(10.0, decimals)) != 0;
}

// Custom numeric pattern of '0', '#', '.' and ',' (e.g. "00", "0.0", "#,##0").
std::string CustomNumber(double v, std::string_view spec) {
    // Under "#,##0.0#" at least one whole digit and one to two decimals are shown, with grouping.
    // 1234.5 is first written as 1234.50, loses the zero that is not required, and ends as
    // 1,234.5.
    const size_t dot = spec.find('.');
    const std::string_view intPart = spec.substr(0, dot);
    const std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : spec.substr(dot + 1);
    int minInt = 0;
    bool group = false;
    for (const char c : intPart) {
        if (c == '0') ++minInt;
        if (c == ',') group = true;
    }
    int minFrac = 0, maxFrac = 0;
    for (const char c : fracPart) {
        if (c == '0') ++minFrac, ++maxFrac;
        else if (c == '#') ++maxFrac;
    }
    std::string digits = FixedDigits(v, maxFrac);
    std::string whole = digits.substr(0, digits.find('.'));
    std::string frac = maxFrac > 0 ? digits.substr(digits.find('.') + 1) : "";
    while (static_cast<int>(frac.size()) > minFrac && !frac.empty() && frac.back() == '0') frac.pop_back();
    // Without a 0 before the point, a zero whole part is left out: "#.##" shows 0.5 as .5.
    if (whole == "0" && minInt == 0) whole.clear();
    while (static_cast<int>(whole.size()) < minInt) whole.insert(whole.begin(), '0');
    // Grouping follows the zero padding so that added zeros are grouped too: 12 under "0,000"
    // becomes 0012, then 0,012.
    if (group) whole = GroupThousands(whole);
    std::string out = whole;
    if (!frac.empty()) {
        out += '.';
        out += frac;
    }
    // Zero under "#" leaves no digits, and a single 0 stands in for them.
    if (out.empty()) out.push_back('0');
    return Signed(IsNegative(v, maxFrac), out);
}

// One character outside this set sends the whole spec to the letter formats.
bool IsCustomPattern(std::string_view spec) {
    if (spec.empty()) return false;
    for (const char c : spec) {
        if (c != '0' && c != '#' && c != '.' && c != ',') return false;
    }
    return true;
}

}  // namespace

std::string FormatArg::Format(std::string_view spec) const {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    const bool isInt = std::holds_alternative<std::int64_t>(value);
    const double v = isInt ? static_cast<double>(std::get<std::int64_t>(value)) : std::get<double>(value);
    if (spec.empty()) {
        // Printed from the stored integer, since a double is exact for every whole number only up
        // to 2^53.
        if (isInt) return std::to_string(std::get<std::int64_t>(value));
        return fmt::format("{}", v);
    }
    if (IsCustomPattern(spec)) return CustomNumber(v, spec);

    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(spec.front())));
    const std::string_view precisionText = spec.substr(1);
    // -1 means no precision was given: F, N and P then use 2 decimals, and D adds no zeros.
    int precision = -1;
    if (!precisionText.empty()) precision = std::atoi(std::string(precisionText).c_str());
    switch (kind) {
        case 'D': {
            // A double is cut toward zero, so 2.9 prints as 2. The precision counts digits without
            // the sign: -7 with D3 gives -007.
            const long long n = isInt ? std::get<std::int64_t>(value) : static_cast<long long>(v);
            std::string digits = std::to_string(std::llabs(n));
            while (static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
            return Signed(n < 0, digits);
        }
        case 'F': {
            const int p = precision < 0 ? 2 : precision;
            return Signed(IsNegative(v, p), FixedDigits(v, p));
        }
        case 'N': {
            const int p = precision < 0 ? 2 : precision;
            return Signed(IsNegative(v, p), GroupThousands(FixedDigits(v, p)));
        }
        case 'P': {
            const int p = precision < 0 ? 2 : precision;
            // The sign is tested on the percentage, not the raw value: -0.0004 shows as -0.04 %,
            // though unscaled it would round to zero and lose its minus.
            return Signed(IsNegative(v * 100, p), FixedDigits(v * 100.0, p) + " %");
        }
        default:
            // An unknown letter formats the number as if there were no spec.
            return isInt ? std::to_string(std::get<std::int64_t>(value)) : fmt::format("{}", v);
    }
}

std::string FormatMessage(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}' ) {
            // A doubled closing brace gives one; a single stray one is copied as it is.
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            LogWarning("Format(): unclosed brace in \"{0}\"", pattern);
            out.append(pattern.substr(i));
            break;
        }
        const std::string_view item = pattern.substr(i + 1, close - i - 1);
        // The colon is split off before the comma is looked for, so the comma in {0:#,##0} is not
        // taken for a width. In {1,-8:F2} the index is 1, the width -8 and the spec F2.
        const size_t colon = item.find(':');
        const std::string_view head = item.substr(0, colon);
        const std::string_view spec = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        const size_t comma = head.find(',');
        const std::string indexText(head.substr(0, comma));
        const int width = comma == std::string_view::npos ? 0 : std::atoi(std::string(head.substr(comma + 1)).c_str());
        char* end = nullptr;
        const long index = std::strtol(indexText.c_str(), &end, 10);
        // The check on end rejects an index with trailing characters, such as {name} or {0x}.
        if (indexText.empty() || *end != '\0' || index < 0 || static_cast<size_t>(index) >= args.size()) {
            LogWarning("Format(): no argument for {{{0}}} in \"{1}\"", item, pattern);
            out.append(pattern.substr(i, close - i + 1));
            i = close;
            continue;
        }
        std::string text = args[static_cast<size_t>(index)].Format(spec);
        // A positive width aligns right and a negative one left: "ab" at 5 gets three spaces in
        // front, at -5 three behind. Longer text is not cut.
        const size_t w = static_cast<size_t>(std::abs(width));
        if (text.size() < w) {
            const std::string pad(w - text.size(), ' ');
            text = width > 0 ? pad + text : text + pad;
        }
        out += text;
        i = close;
    }
    return out;
}

}  // namespace engine
