/*
 * Builds the service's own errors and carries errors to JSON and back, with null standing for no
 * error.
 */
#include "platform/netext/error.h"

namespace platform::netext {

Error serviceError(ErrorCode code, std::string description) {
    return Error{kErrorDomain, code, std::move(description)};
}

base::Json toJson(const Error& error) {
    return base::Json{{"domain", error.domain}, {"code", error.code}, {"description", error.description}};
}

base::Json toJson(const std::optional<Error>& error) { return error ? toJson(*error) : base::Json(nullptr); }

std::optional<Error> errorFromJson(const base::Json& json) {
    if (!json.is_object()) return std::nullopt;
    // The reader is asked once, after the three reads, whether they succeeded, so a partly read
    // error never leaves this function.
    base::JsonReader r(json);
    Error e{r.text("domain"), r.integer("code"), r.text("description")};
    if (!r.ok()) return std::nullopt;
    return e;
}

}  // namespace platform::netext
