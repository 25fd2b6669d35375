#pragma once
// Recent list answers by request target, dropped as a whole by any write. A write bumps the
// generation before its answer is sent, so a client that saw its write acknowledged never gets
// an answer from before it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace backend {

class ListCache {
public:
    /// A disabled cache keeps nothing: for a store that other processes write too.
    explicit ListCache(bool enabled = true) : enabled(enabled) {}

    /// The generation to hand to Store() for an answer computed from now on.
    std::uint64_t Generation() const { return generation.load(std::memory_order_acquire); }
    void Invalidate() { generation.fetch_add(1, std::memory_order_acq_rel); }

    std::optional<std::string> Find(const std::string& key) const;
    void Store(const std::string& key, std::uint64_t computedAt, std::string body);

private:
    static constexpr std::size_t maxEntries = 512;
    static constexpr std::size_t maxBodyBytes = 256 * 1024;
    struct Entry {
        std::uint64_t generation = 0;
        std::string body;
    };

    const bool enabled;
    std::atomic<std::uint64_t> generation{0};
    mutable std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

}  // namespace backend
