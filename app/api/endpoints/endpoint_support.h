#pragma once
// What the endpoint classes share: the options of a route, and the decoders of
// answers that several routes use.
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/api/api_response.h"
#include "app/api/models/model_reader.h"
#include "app/api/models/support_models.h"
#include "app/api/root_client.h"
#include "base/json.h"

namespace app {

// The data of a route whose answer carries none.
using NoData = std::monostate;

inline constexpr bool kSignedIn = true;
inline constexpr bool kPublic = false;
// A route that may be sent again after a failure (reads, and writes whose
// repetition changes nothing) or one that must not reach the backend twice.
inline constexpr bool kRepeatable = true;
inline constexpr bool kOnce = false;

RequestOptions routeOptions(bool authRequired, bool idempotent,
                            std::optional<base::Json> body = std::nullopt);

// "data" must be a JSON object; it is kept as it is.
base::Json objectUnchanged(const base::Json& data);

// A list answer: the array under `key` of an object, else "data" itself when it
// is an array, else an empty list. An element that is no object or does not read
// is left out.
template <typename T>
std::function<std::vector<T>(const base::Json&)> listAnswerParser(std::string key,
                                                                  T (*read)(const base::Json&)) {
    return [key = std::move(key), read](const base::Json& data) {
        if (data.is_object()) {
            auto it = data.find(key);
            if (it != data.end() && it->is_array()) return readReadableRecords(*it, read, key.c_str());
        }
        if (data.is_array()) return readReadableRecords(data, read, key.c_str());
        return std::vector<T>{};
    };
}

// GET /public/legal: "legal", else the first of "legals".
LegalDocument decodeLegalDocument(const base::Json& data);
// GET /public/rule: "rule", else the first of "rules"; the rule object itself.
base::Json decodeReferralRule(const base::Json& data);
// POST /member: the encoded tunnel configuration under "config", "" when absent.
std::string decodeTunnelConfigText(const base::Json& data);

// The answer of a route whose data is ignored, whatever the backend sends.
QCoro::Task<ApiResponse<NoData>> withoutData(QCoro::Task<ApiResponse<base::Json>> call);

}  // namespace app
