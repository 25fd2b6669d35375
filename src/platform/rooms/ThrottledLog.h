#pragma once
// Warnings that a flood would repeat thousands of times a second: at most one line a second per
// class, the next one saying how many were held back.

#include <map>
#include <string>

namespace rooms {

class ThrottledLog {
public:
    /// Writes `line` unless one of its class went out less than a second ago; then only counts it.
    void Warn(const std::string& type, double now, const std::string& line);
    /// Writes the held-back counts of classes whose second has passed.
    void Flush(double now);

private:
    struct Class {
        double lastWritten = -1e9;
        int held = 0;
    };
    std::map<std::string, Class> classes;
};

}  // namespace rooms
