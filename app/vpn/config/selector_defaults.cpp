/*
 * Changes single settings inside a configuration: the default of two selectors and the switch of
 * the cache file. The functions that take encoded text decode it, change the object and encode it
 * again, and hand back the very text they were given when something does not fit.
 * rewriteSelectorDefaults leaves the change itself to applySelectorDefaults, which also serves
 * callers that already hold the decoded object.
 */
#include "app/vpn/config/selector_defaults.h"

#include "app/vpn/config/tunnel_config_codec.h"

namespace app {

namespace {

bool isSelector(const base::Json& outbound, const char* tag) {
    const auto t = outbound.find("tag");
    const auto type = outbound.find("type");
    return t != outbound.end() && *t == tag && type != outbound.end() && *type == "selector";
}

}  // namespace

bool applySelectorDefaults(base::Json& config, bool global, const std::optional<std::string>& nodeChoice) {
    const auto outbounds = config.find("outbounds");
    // A configuration without outbounds has no defaults to set, which counts as success.
    if (outbounds == config.end()) return true;
    if (!outbounds->is_array()) return false;
    // Checked whole first, so a bad entry late in the list leaves nothing half changed.
    for (const base::Json& outbound : *outbounds)
        if (!outbound.is_object()) return false;
    const std::string choice = nodeChoice && !nodeChoice->empty() ? *nodeChoice : "auto";
    // Assigning adds the "default" key where it was missing. With an empty choice and `global`
    // false, "Proxy" gets "auto" and "DomesticSplit" gets "direct-out".
    for (base::Json& outbound : *outbounds) {
        if (isSelector(outbound, "Proxy")) {
            outbound["default"] = choice;
        } else if (isSelector(outbound, "DomesticSplit")) {
            outbound["default"] = global ? "Proxy" : "direct-out";
        }
    }
    return true;
}

std::string rewriteSelectorDefaults(const std::string& encoded, bool global,
                                    const std::optional<std::string>& nodeChoice) {
    base::Result<base::Json> decoded = decodeTunnelConfig(encoded);
    if (!decoded) return encoded;
    base::Json config = std::move(decoded).value();
    if (!applySelectorDefaults(config, global, nodeChoice)) return encoded;
    return encodeTunnelConfig(config);
}

std::string disableExperimentalCacheFile(const std::string& encoded) {
    base::Result<base::Json> decoded = decodeTunnelConfig(encoded);
    if (!decoded) return encoded;
    base::Json config = std::move(decoded).value();
    const auto experimental = config.find("experimental");
    // Missing objects are not created: the configuration is then encoded again with no setting
    // added.
    if (experimental != config.end()) {
        if (!experimental->is_object()) return encoded;
        const auto cacheFile = experimental->find("cache_file");
        if (cacheFile != experimental->end()) {
            if (!cacheFile->is_object()) return encoded;
            (*cacheFile)["enabled"] = false;
        }
    }
    return encodeTunnelConfig(config);
}

}  // namespace app
