#pragma once
// The public server list (GET /public/server) as server maps: what the provider
// holds as `servers` and the settings store caches as "server_list".
#include <QCoro/QCoroTask>
#include <optional>

#include "base/json.h"

namespace app {

class ApiService;

// {"id": zone, "country", "city", "zone", "addr", "premium", "name": "<city>, <country>"};
// missing texts give "", "premium" is true only when the server says true.
base::Json serverMapOf(const base::Json& server);

// {"status": "success"|"error", "code", "message", "servers": list or null}; never fails.
QCoro::Task<base::Json> getServers(ApiService& service);

// One server map per server of a code-0 answer (an empty list when it held none);
// none for any other answer, so callers can tell a failed load from an empty one.
QCoro::Task<std::optional<base::Json>> fetchServerMaps(ApiService& service);

}  // namespace app
