#pragma once
// Errors of the system VPN service as values: a domain, a code and a readable
// description, passed on unchanged from whoever raised them.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/json.h"

namespace platform::netext {

struct Error {
    std::string domain;
    std::int64_t code = 0;
    std::string description;
    bool operator==(const Error&) const = default;
};

// The service's own errors.
inline constexpr const char* kErrorDomain = "netextd";
enum ErrorCode : std::int64_t {
    kConfigurationInvalid = 1,
    kConfigurationDisabled = 2,
    kConfigurationUnknown = 3,
    kConnectionFailed = 4,  // the link to the service or to the extension closed
    kProviderFailed = 5,    // the extension could not be launched or ended on its own
    kProviderUnknown = 6,   // no executable for the provider bundle identifier
    kNotRunning = 7,        // no tunnel runs for the profile
    kStillStopping = 8,     // a start while the profile's previous tunnel is still going down
    kStorageFailed = 9,     // the profiles could not be written
};
Error serviceError(ErrorCode code, std::string description);

base::Json toJson(const Error& error);
base::Json toJson(const std::optional<Error>& error);  // null when none
// Reads {"domain", "code", "description"}; anything malformed is nullopt.
std::optional<Error> errorFromJson(const base::Json& json);

// A value or an error.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::optional<Error> error;

    static Outcome success(T v) { return Outcome{std::move(v), std::nullopt}; }
    static Outcome failure(Error e) { return Outcome{std::nullopt, std::move(e)}; }
    bool ok() const { return !error.has_value(); }
};

}  // namespace platform::netext
