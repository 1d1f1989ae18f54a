/*
 * Keeps one timed probe sample per key and applies age and generation limits only on reading, so
 * outdated entries stay in the map until they are overwritten, dropped or cleared.
 */
#include "app/vpn/selection/probe_cache.h"

namespace app {

void ProbeCache::record(const std::string& key, const ProbeResult& result, std::int64_t nowMs,
                        int generation) {
    entries_[key] = ProbeCacheEntry{latencySampleOf(result), nowMs, generation};
}

std::map<std::string, LatencySample> ProbeCache::snapshot(std::int64_t nowMs, int generation,
                                                          std::int64_t maxAgeMs) const {
    std::map<std::string, LatencySample> out;
    for (const auto& [key, entry] : entries_) {
        if (entry.generation == generation && nowMs - entry.measuredAtMs <= maxAgeMs)
            out.emplace(key, entry.sample);
    }
    return out;
}

void ProbeCache::dropRecent(std::int64_t nowMs, std::int64_t windowMs) {
    // Strictly newer than the cut-off: with nowMs 10000 and windowMs 3000, an entry measured at
    // 7000 stays and one at 7001 goes.
    std::erase_if(entries_, [&](const auto& item) { return item.second.measuredAtMs > nowMs - windowMs; });
}

const ProbeCacheEntry* ProbeCache::find(const std::string& key) const {
    auto it = entries_.find(key);
    // The pointer leads into the map: it holds until the entry is erased, and a later record() for
    // the key changes what it shows.
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace app
