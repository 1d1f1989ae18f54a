/*
 * Builds the options that the endpoint classes start from and decodes answers whose shape several
 * routes share. A decoder either returns a value or throws when the data does not fit; withoutData
 * instead drops the data and keeps the rest of the answer.
 */
#include "app/api/endpoints/endpoint_support.h"

#include "app/foundation/errors.h"

namespace app {

// The two flags are plain bools, and kPublic equals kOnce as kSignedIn equals kRepeatable, so
// swapped arguments compile unnoticed. Options not set here keep their defaults for the caller to
// adjust.
RequestOptions routeOptions(bool authRequired, bool idempotent, std::optional<base::Json> body) {
    RequestOptions o;
    o.authRequired = authRequired;
    o.idempotent = idempotent;
    o.body = std::move(body);
    return o;
}

base::Json objectUnchanged(const base::Json& data) {
    if (!data.is_object()) throwTypeFailure("the answer's data is not a JSON object");
    return data;
}

namespace {
// The object under `one`, else the first element of the list under `many`.
// A key present with null counts as present (and then fails on its type).
const base::Json& pickOne(const base::Json& data, const char* one, const char* many, const char* missing) {
    if (!data.is_object()) throwTypeFailure("the answer's data is not a JSON object");
    if (auto it = data.find(one); it != data.end()) {
        if (!it->is_object()) throwTypeFailure(std::string("\"") + one + "\" is not an object");
        return *it;
    }
    if (auto it = data.find(many); it != data.end()) {
        if (!it->is_array()) throwTypeFailure(std::string("\"") + many + "\" is not a list");
        // An empty list falls through to the "missing" error; with two elements the first is taken
        // and the second ignored.
        if (!it->empty()) {
            if (!it->front().is_object()) throwItemNotObject(many);
            return it->front();
        }
    }
    throw AppException(missing);
}
}  // namespace

LegalDocument decodeLegalDocument(const base::Json& data) {
    return LegalDocument::fromJson(pickOne(data, "legal", "legals", "No legal document found"));
}

base::Json decodeReferralRule(const base::Json& data) {
    // pickOne returns a reference into data; returning by value copies the rule, so it outlives
    // the answer.
    return pickOne(data, "rule", "rules", "No rule found");
}

std::string decodeTunnelConfigText(const base::Json& data) {
    ModelReader r(data);
    return r.text("config");
}

QCoro::Task<ApiResponse<NoData>> withoutData(QCoro::Task<ApiResponse<base::Json>> call) {
    ApiResponse<base::Json> answer = co_await call;
    co_return ApiResponse<NoData>{answer.code, std::move(answer.message), std::nullopt, answer.unconfirmed};
}

}  // namespace app
