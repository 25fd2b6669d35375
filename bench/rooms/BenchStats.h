#pragma once
// Percentiles of measured durations and the clock the room benches use.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace rooms::bench {

inline std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The p-th percentile (0..100) of the samples, which it sorts.
inline double Percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(samples.size())));
    return samples[index];
}

}  // namespace rooms::bench
