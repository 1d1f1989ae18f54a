/*
 * Decides whether a tap counts by comparing the monotonic time with the key's last accepted tap in
 * a process-wide map.
 */
#include "app/foundation/tap_throttle.h"

#include <cstdint>
#include <unordered_map>

namespace app {

namespace {
std::unordered_map<std::string, std::int64_t>& lastAccepted() {
    static std::unordered_map<std::string, std::int64_t> taps;
    return taps;
}
}  // namespace

bool throttleTap(const std::string& key, base::Millis window) {
    const std::int64_t now = base::Timers::instance().monotonicMs();
    auto& taps = lastAccepted();
    const auto it = taps.find(key);
    // A key not seen before is accepted. With a window of 500 ms, a tap 499 ms after the accepted
    // one is refused and one at 500 ms passes.
    if (it != taps.end() && now - it->second < window.count()) return false;
    taps[key] = now;
    return true;
}

void resetTapThrottle() { lastAccepted().clear(); }

}  // namespace app
