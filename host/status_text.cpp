/*
 * Turns the system's VPN status into the words App reads; events and queries share one mapping and
 * differ only in the word for an unknown value.
 */
#include "host/status_text.h"

namespace host {

using platform::netext::VpnStatus;

std::string statusEventText(VpnStatus status) {
    switch (status) {
        case VpnStatus::Invalid:
            return "INVALID";
        case VpnStatus::Disconnected:
            return "STOPPED";
        case VpnStatus::Connecting:
            return "STARTING";
        case VpnStatus::Connected:
            return "STARTED";
        case VpnStatus::Reasserting:
            return "STARTING";
        case VpnStatus::Disconnecting:
            return "STOPPING";
    }
    // The switch has no default, so only a value outside the listed cases gets here.
    return "UNKNOWN";
}

std::string statusQueryText(VpnStatus status) {
    const std::string text = statusEventText(status);
    return text == "UNKNOWN" ? "STOPPED" : text;
}

}  // namespace host
