/*
 * Groups the account calls into three small classes that hold nothing but a reference to a
 * RootClient. Their methods return a task with an ApiResponse, typed where the answer has a model
 * and plain JSON for reset and deletion. Reset and deletion are pairs to be called in order: first
 * the request without a code, then the call that passes the code.
 */
#pragma once
// Sign-in, registration, password reset, account deletion, the profile and the
// device list. Each class is stateless over the one RootClient; callers make one
// per call. The device information is the session's device record.
#include <optional>
#include <string>

#include "app/api/endpoints/endpoint_support.h"
#include "app/api/models/account_models.h"

namespace app {

class AuthApi {
public:
    explicit AuthApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    // Email and username are each optional and go out as given, with no check here that one is
    // present. The password stands between them in the argument list.
    QCoro::Task<ApiResponse<AuthResult>> postLogin(const base::Json& deviceInfo,
                                                   std::optional<std::string> email, std::string password,
                                                   std::optional<std::string> username);
    // Sends the device record without any credentials, to the same route as postRegistration.
    QCoro::Task<ApiResponse<AuthResult>> postGuestRegistration(const base::Json& deviceInfo);
    // Never retried: a form registration must not create two accounts.
    QCoro::Task<ApiResponse<AuthResult>> postRegistration(const base::Json& deviceInfo,
                                                          std::optional<std::string> email,
                                                          std::optional<std::string> username,
                                                          std::optional<std::string> password,
                                                          std::optional<std::string> code,
                                                          std::optional<std::string> referrer);
    // Takes the password as well as the email, and postPasswordReset needs both again: nothing is
    // remembered between the two calls.
    QCoro::Task<ApiResponse<base::Json>> postResetCodeRequest(const base::Json& deviceInfo, std::string email,
                                                              std::string password);
    QCoro::Task<ApiResponse<base::Json>> postPasswordReset(const base::Json& deviceInfo, std::string email,
                                                           std::string password, std::string code);
    // The password comes first here, but after the email in postDeletionConfirm; both are strings,
    // so check the order when changing a call.
    QCoro::Task<ApiResponse<base::Json>> postDeletionRequest(const base::Json& deviceInfo,
                                                             std::string password,
                                                             std::optional<std::string> email,
                                                             std::optional<std::string> username);
    QCoro::Task<ApiResponse<base::Json>> postDeletionConfirm(const base::Json& deviceInfo, std::string email,
                                                             std::string password, std::string code);

private:
    // Not owned: the client must outlive this object. The default is the shared instance, and the
    // constructor accepts another one.
    RootClient& rootClient_;
};

class UserApi {
public:
    explicit UserApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<User>> fetchUserProfile(bool fast = false);

private:
    RootClient& rootClient_;
};

class DeviceApi {
public:
    explicit DeviceApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<DeviceList>> fetchDevices();
    // DELETE /device/{serial}; an empty serial, "." or ".." is refused unsent.
    QCoro::Task<ApiResponse<NoData>> deleteDevice(std::string serial);

private:
    RootClient& rootClient_;
};

}  // namespace app
