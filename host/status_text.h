#pragma once
// The system VPN status as App reads it.
#include <string>

#include "platform/netext/profile.h"

namespace host {

// For the status events: an unknown value is "UNKNOWN".
std::string statusEventText(platform::netext::VpnStatus status);
// For getOstrelStatus: an unknown value is "STOPPED".
std::string statusQueryText(platform::netext::VpnStatus status);

}  // namespace host
