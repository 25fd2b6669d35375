#pragma once
// Comparing vectors in tests: one failure naming both vectors, reported at the caller's line.

#include <gtest/gtest.h>

#include <source_location>

#include "platform/engine/math/Vector3.h"

namespace test_support {

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f,
                       std::source_location where = std::source_location::current()) {
    const engine::Vector3 d = actual - expected;
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance) return;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance << " of ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace test_support
