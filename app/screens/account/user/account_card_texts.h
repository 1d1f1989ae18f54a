#pragma once
// The texts the account card of the profile tab and the account page derive
// from the user record and the membership.
#include <optional>
#include <string>
#include <string_view>

#include "app/api/membership/membership_reading.h"

namespace app {

// At least five "-"-separated parts: the first, "-****-", the fifth; anything
// else unchanged. For display only: copying takes the full id.
std::string maskUserId(std::string_view id);

// The card's status word: "Member", "Trial" or "Expired" by the one membership
// reading; "" while no membership is held and its refresh runs.
std::string accountStatusText(const std::optional<base::Json>& membership, bool refreshing,
                              base::UtcTime now = base::UtcTime::now());

// The date part of an ISO 8601 text (its first 10 characters when longer);
// none or "" stands for `fallback`.
std::string registeredDateText(const std::optional<std::string>& text, std::string_view fallback);
inline constexpr std::string_view kDefaultRegistrationDate = "2024-01-01T00:00:00.000Z";

// Upper-cased first character of a display name ("U" for an empty one).
std::string avatarInitial(std::string_view name);

}  // namespace app
