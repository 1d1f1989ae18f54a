#pragma once
// The tunnel configuration as App stores and sends it: the standard Base64 text
// (with padding) of the UTF-8 bytes of a JSON object. Every rewrite decodes,
// changes the object and encodes it again the same way: compact JSON, key order kept.
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace app {

// The object, or a failure whose text is a "FormatException: ..." form.
base::Result<base::Json> decodeTunnelConfig(std::string_view encoded);
std::string encodeTunnelConfig(const base::Json& config);

}  // namespace app
