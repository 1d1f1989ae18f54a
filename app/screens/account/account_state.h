#pragma once
// The account's data as the screens read it: the user's devices as the session
// publishes them and the plan's device limit.
#include <cstdint>
#include <optional>

#include "base/json.h"

namespace app {

struct AccountState {
    static constexpr std::int64_t kDefaultDeviceLimit = 10;

    // The user's device maps.
    base::Json devices = base::Json::array();
    std::optional<std::int64_t> deviceLimit;

    std::int64_t deviceLimitOrDefault() const { return deviceLimit.value_or(kDefaultDeviceLimit); }
};

}  // namespace app
