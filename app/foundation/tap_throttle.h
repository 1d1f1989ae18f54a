#pragma once
// Guards buttons against double submissions: a tap on a key is accepted only
// when the key's last accepted tap is at least `window` ago.
#include <string>

#include "base/timers.h"

namespace app {

// True when the tap is accepted (and recorded). A suppressed tap does not move
// the key's time. Measured on the monotonic clock: a wall clock set back must
// not block taps.
bool throttleTap(const std::string& key, base::Millis window = base::Millis(500));

// Forgets every key (tests: the monotonic clock restarts with new timers).
void resetTapThrottle();

}  // namespace app
