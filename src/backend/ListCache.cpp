/*
 * Hands out a cached answer while the generation it was computed at is still current.
 */
#include "ListCache.h"

namespace backend {

std::optional<std::string> ListCache::Find(const std::string& key) const {
    const std::uint64_t now = Generation();
    std::lock_guard lock(mutex);
    const auto it = entries.find(key);
    if (it == entries.end() || it->second.generation != now) return std::nullopt;
    return it->second.body;
}

void ListCache::Store(const std::string& key, std::uint64_t computedAt, std::string body) {
    // An answer computed before a write carries an older generation and is dropped.
    if (!enabled || computedAt != Generation() || body.size() > maxBodyBytes) return;
    std::lock_guard lock(mutex);
    // A full map is emptied whole, without tracking age.
    if (entries.size() >= maxEntries) entries.clear();
    entries[key] = Entry{computedAt, std::move(body)};
}

}  // namespace backend
