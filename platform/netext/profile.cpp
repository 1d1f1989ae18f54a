/*
 * Converts profiles and their provider protocol to JSON and back, and status numbers to VpnStatus.
 * Each reader collects its fields through a JsonReader and asks it once, with ok(), whether they
 * could be used; if not, the whole object is rejected.
 */
#include "platform/netext/profile.h"

namespace platform::netext {

VpnStatus statusFromNumber(std::int64_t value) { return static_cast<VpnStatus>(static_cast<int>(value)); }

base::Json toJson(const TunnelProviderProtocol& protocol) {
    return base::Json{{"providerBundleIdentifier", protocol.providerBundleIdentifier},
                      {"serverAddress", protocol.serverAddress},
                      {"providerConfiguration", protocol.providerConfiguration}};
}

base::Json toJson(const Profile& profile) {
    // An unset protocol is written as null, so the key is there either way.
    return base::Json{{"id", profile.id},
                      {"localizedDescription", profile.localizedDescription},
                      {"enabled", profile.enabled},
                      {"protocol", profile.protocol ? toJson(*profile.protocol) : base::Json(nullptr)}};
}

std::optional<TunnelProviderProtocol> protocolFromJson(const base::Json& json) {
    if (!json.is_object()) return std::nullopt;
    base::JsonReader r(json);
    TunnelProviderProtocol p{r.text("providerBundleIdentifier"), r.text("serverAddress"),
                             r.object("providerConfiguration")};
    if (!r.ok()) return std::nullopt;
    return p;
}

std::optional<Profile> profileFromJson(const base::Json& json) {
    if (!json.is_object()) return std::nullopt;
    base::JsonReader r(json);
    Profile p{r.text("id"), r.text("localizedDescription"), r.boolean("enabled"), std::nullopt};
    base::Json protocol = r.object("protocol");
    if (!r.ok()) return std::nullopt;
    // A null protocol leaves the field unset in a valid profile. One that is there but unreadable
    // rejects the profile, so it is not mistaken for unset.
    if (!protocol.is_null()) {
        p.protocol = protocolFromJson(protocol);
        if (!p.protocol) return std::nullopt;
    }
    return p;
}

}  // namespace platform::netext
