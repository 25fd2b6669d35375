#pragma once
// The game's message patterns: "{0}", "{1}", "{0:00}", "{0,5}", "{0:0.0}", "{0:D2}", "{0:F1}",
// "{0:N0}", with "{{" and "}}" for literal braces. An argument index past the list or a broken
// pattern is left in the text as written and logged, never thrown.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class FormatArg {
public:
    FormatArg(int v) : value(static_cast<std::int64_t>(v)) {}
    FormatArg(long v) : value(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : value(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned v) : value(static_cast<std::int64_t>(v)) {}
    FormatArg(float v) : value(static_cast<double>(v)) {}
    FormatArg(double v) : value(v) {}
    FormatArg(bool v) : value(std::string(v ? "True" : "False")) {}
    FormatArg(const char* v) : value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value(std::string(v)) {}
    FormatArg(const std::string& v) : value(v) {}

    std::string Format(std::string_view spec) const;

private:
    std::variant<std::int64_t, double, std::string> value;
};

std::string FormatMessage(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatMessage(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace engine
