/*
 * Converts between the Base64 text of a configuration and its JSON object. Decoding checks Base64,
 * UTF-8, JSON syntax and the object shape in that order and stops at the first failure, each with
 * its own text.
 */
#include "app/vpn/config/tunnel_config_codec.h"

#include "base/base64.h"

namespace app {

base::Result<base::Json> decodeTunnelConfig(std::string_view encoded) {
    using R = base::Result<base::Json>;
    std::optional<std::string> bytes = base::base64Decode(encoded);
    if (!bytes) return R::failure("FormatException: the configuration is not Base64 text");
    if (!base::isValidUtf8(*bytes)) return R::failure("FormatException: the configuration is not UTF-8 text");
    base::Result<base::Json> json = base::parseJson(*bytes);
    if (!json) return R::failure("FormatException: " + json.error());
    // Valid JSON such as [1] is refused here, so callers can look up keys without testing the
    // shape again.
    if (!json->is_object()) return R::failure("FormatException: the configuration is not a JSON object");
    return json;
}

std::string encodeTunnelConfig(const base::Json& config) {
    return base::base64Encode(base::dumpJson(config));
}

}  // namespace app
