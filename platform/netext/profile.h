#pragma once
// A VPN profile as the system keeps it, and the status of its connection.
#include <optional>
#include <string>

#include "base/json.h"

namespace platform::netext {

// The platform's status values; the numbers are part of the host's logic and logs.
enum class VpnStatus : int {
    Invalid = 0,
    Disconnected = 1,
    Connecting = 2,
    Connected = 3,
    Reasserting = 4,
    Disconnecting = 5,
};

// A status number from the wire; values outside 0..5 stay as they are, so a
// host can treat an unknown one as such.
VpnStatus statusFromNumber(std::int64_t value);

// Why the system stops a provider (the platform's values).
enum class StopReason : int {
    None = 0,
    UserInitiated = 1,
    ProviderFailed = 2,
    ConfigurationDisabled = 9,
    ConfigurationRemoved = 10,
};

// NOLINTNEXTLINE(bugprone-exception-escape): the implicit move of a JSON member does not throw
struct TunnelProviderProtocol {
    std::string providerBundleIdentifier;
    std::string serverAddress;
    base::Json providerConfiguration;  // an object, or null when there is none
    bool operator==(const TunnelProviderProtocol&) const = default;
};

struct Profile {
    std::string id;  // given by the service at the first save; empty for a new profile
    std::string localizedDescription;
    bool enabled = false;
    std::optional<TunnelProviderProtocol> protocol;  // none: not a tunnel provider profile
    bool operator==(const Profile&) const = default;
};

base::Json toJson(const TunnelProviderProtocol& protocol);
base::Json toJson(const Profile& profile);
// Malformed input is nullopt, never an exception.
std::optional<TunnelProviderProtocol> protocolFromJson(const base::Json& json);
std::optional<Profile> profileFromJson(const base::Json& json);

}  // namespace platform::netext
