#pragma once
// Each node's last reachability result on the current network, keyed by nodeKey.
#include <cstdint>
#include <map>
#include <string>

#include "app/vpn/probe/node_prober.h"

namespace app {

struct ProbeCacheEntry {
    LatencySample sample;
    std::int64_t measuredAtMs = 0;  // wall clock
    int generation = 0;             // network generation when recorded
};

class ProbeCache {
public:
    // Replaces any older entry for the key.
    void record(const std::string& key, const ProbeResult& result, std::int64_t nowMs, int generation);
    // Entries of `generation` at most `maxAgeMs` old (inclusive).
    std::map<std::string, LatencySample> snapshot(std::int64_t nowMs, int generation,
                                                  std::int64_t maxAgeMs) const;
    // Removes the entries measured less than `windowMs` ago.
    void dropRecent(std::int64_t nowMs, std::int64_t windowMs);
    void clear() { entries_.clear(); }

    const ProbeCacheEntry* find(const std::string& key) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::string, ProbeCacheEntry> entries_;
};

}  // namespace app
