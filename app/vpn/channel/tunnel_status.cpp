/*
 * Translates between the host's status texts and TunnelStatus. Both directions read the one table,
 * so a status added there works both ways.
 */
#include "app/vpn/channel/tunnel_status.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "base/log.h"

namespace app {

namespace {

constexpr std::array<std::pair<std::string_view, TunnelStatus>, 6> kTexts{{
    {"STOPPED", TunnelStatus::Stopped},
    {"STARTING", TunnelStatus::Starting},
    {"STARTED", TunnelStatus::Started},
    {"STOPPING", TunnelStatus::Stopping},
    {"INVALID", TunnelStatus::Invalid},
    {"UNKNOWN", TunnelStatus::Unknown},
}};

// A host that keeps sending the same odd text would otherwise fill the log.
void logUnknownOnce(std::string_view text) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> seen;
    {
        const std::lock_guard lock(guard);
        // The text is compared as it was sent, so "foo" and "FOO" are logged once each. The lock
        // is released before the log is written.
        if (!seen.emplace(text).second) return;
    }
    base::logWarning("OstrelChannel", "[OstrelChannel] Unknown tunnel status: \"" + std::string(text) + "\"");
}

}  // namespace

TunnelStatus tunnelStatusFromText(std::string_view text) {
    std::string upper(text);
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // bytes above 127 can give as plain char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const auto& [known, status] : kTexts)
        if (upper == known) return status;
    logUnknownOnce(text);
    return TunnelStatus::Unknown;
}

std::string_view tunnelStatusText(TunnelStatus status) {
    for (const auto& [text, known] : kTexts)
        if (known == status) return text;
    // Reached only for a value outside the enum's named ones.
    return "UNKNOWN";
}

}  // namespace app
