/*
 * Turns account calls into requests on a RootClient. The sign-in, registration, reset and deletion
 * methods pack their arguments and the device fields into a body struct, pick the route options
 * and hand path, decoder and verb to sendRequest. None of the methods is itself a coroutine: body
 * and options are complete before the task is returned, so deviceInfo is read during the call
 * itself. Password reset and account deletion take two calls on one route, and the second differs
 * by carrying the code.
 */
#include "app/api/endpoints/account_endpoints.h"

#include "app/api/endpoints/path_segment.h"
#include "app/api/models/request_bodies.h"

namespace app {

// Writes whose repetition sends a second mail, resets twice or registers twice
// are sent once; the sign-in only hands out another token and may be repeated.

QCoro::Task<ApiResponse<AuthResult>> AuthApi::postLogin(const base::Json& deviceInfo,
                                                        std::optional<std::string> email,
                                                        std::string password,
                                                        std::optional<std::string> username) {
    // The struct is filled by position in the order email, username, password, device, while the
    // parameters put the password before the username. Both names are optional strings, so
    // swapping them would still compile.
    LoginRequest body{std::move(email), std::move(username), std::move(password),
                      DeviceFields::of(deviceInfo)};
    return rootClient_.sendRequest<AuthResult>("/auth/login", &AuthResult::fromJson, "POST",
                                               routeOptions(kPublic, kRepeatable, body.toJson()));
}

QCoro::Task<ApiResponse<AuthResult>> AuthApi::postGuestRegistration(const base::Json& deviceInfo) {
    RegisterRequest body;
    // Only the device is filled in; the other fields keep their defaults. The route is the same as
    // for a form registration, so the body alone tells a guest from a form account.
    body.device = DeviceFields::of(deviceInfo);
    return rootClient_.sendRequest<AuthResult>("/auth/register", &AuthResult::fromJson, "POST",
                                               routeOptions(kPublic, kOnce, body.toJson()));
}

QCoro::Task<ApiResponse<AuthResult>> AuthApi::postRegistration(const base::Json& deviceInfo,
                                                               std::optional<std::string> email,
                                                               std::optional<std::string> username,
                                                               std::optional<std::string> password,
                                                               std::optional<std::string> code,
                                                               std::optional<std::string> referrer) {
    // The device goes in fourth, between password and code. The other five arguments are all
    // optional strings, so a changed order would compile and could send the referrer as the code.
    RegisterRequest body{std::move(email),    std::move(username),
                         std::move(password), DeviceFields::of(deviceInfo),
                         std::move(code),     std::move(referrer)};
    RequestOptions options = routeOptions(kPublic, kOnce, body.toJson());
    // kOnce marks the request as not idempotent; this turns the retry off as well. The guest
    // registration leaves this option at its default.
    options.retry = false;
    return rootClient_.sendRequest<AuthResult>("/auth/register", &AuthResult::fromJson, "POST",
                                               std::move(options));
}

QCoro::Task<ApiResponse<base::Json>> AuthApi::postResetCodeRequest(const base::Json& deviceInfo,
                                                                   std::string email, std::string password) {
    // First step of the reset: the code's place is empty. The password already travels here and is
    // passed again in the second step.
    ResetPasswordRequest body{std::move(email), std::move(password), DeviceFields::of(deviceInfo),
                              std::nullopt};
    return rootClient_.sendRequest<base::Json>("/auth/reset", &objectUnchanged, "POST",
                                               routeOptions(kPublic, kOnce, body.toJson()));
}

QCoro::Task<ApiResponse<base::Json>> AuthApi::postPasswordReset(const base::Json& deviceInfo,
                                                                std::string email, std::string password,
                                                                std::string code) {
    // Second step, with the same route and options. The code is a plain string, so even an empty
    // one is set in the struct, unlike the absent code of the first step.
    ResetPasswordRequest body{std::move(email), std::move(password), DeviceFields::of(deviceInfo),
                              std::move(code)};
    return rootClient_.sendRequest<base::Json>("/auth/reset", &objectUnchanged, "POST",
                                               routeOptions(kPublic, kOnce, body.toJson()));
}

QCoro::Task<ApiResponse<base::Json>> AuthApi::postDeletionRequest(const base::Json& deviceInfo,
                                                                  std::string password,
                                                                  std::optional<std::string> email,
                                                                  std::optional<std::string> username) {
    // The password leads the parameters but is third in the struct. Email and username may each be
    // absent and are passed on as given.
    DeleteAccountRequest body{std::move(email), std::move(username), std::move(password),
                              DeviceFields::of(deviceInfo), std::nullopt};
    return rootClient_.sendRequest<base::Json>("/auth/delete", &objectUnchanged, "POST",
                                               routeOptions(kPublic, kOnce, body.toJson()));
}

QCoro::Task<ApiResponse<base::Json>> AuthApi::postDeletionConfirm(const base::Json& deviceInfo,
                                                                  std::string email, std::string password,
                                                                  std::string code) {
    // The confirmation names the account by email alone: the username stays absent even when the
    // first step was made with one.
    DeleteAccountRequest body{std::move(email), std::nullopt, std::move(password),
                              DeviceFields::of(deviceInfo), std::move(code)};
    return rootClient_.sendRequest<base::Json>("/auth/delete", &objectUnchanged, "POST",
                                               routeOptions(kPublic, kOnce, body.toJson()));
}

QCoro::Task<ApiResponse<User>> UserApi::fetchUserProfile(bool fast) {
    // A read sent as POST without a body, so the verb does not show that repeating it is harmless;
    // kRepeatable has to say so.
    RequestOptions options = routeOptions(kSignedIn, kRepeatable);
    options.fast = fast;
    return rootClient_.sendRequest<User>("/user", &User::fromJson, "POST", std::move(options));
}

QCoro::Task<ApiResponse<DeviceList>> DeviceApi::fetchDevices() {
    return rootClient_.sendRequest<DeviceList>("/device", &DeviceList::fromJson, "POST",
                                               routeOptions(kSignedIn, kRepeatable));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a task takes its arguments by value
QCoro::Task<ApiResponse<NoData>> DeviceApi::deleteDevice(std::string serial) {
    // A serial "a/b" becomes "a%2Fb" and stays one segment of the path, while ".." gives no
    // segment and is answered with code 400.
    const auto segment = pathSegment(serial);
    if (!segment) return refusedPath<NoData>();
    return withoutData(
        rootClient_.sendJson("/device/" + *segment, "DELETE", routeOptions(kSignedIn, kRepeatable)));
}

}  // namespace app
