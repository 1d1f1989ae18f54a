#pragma once
// The ApiService half of the two ways into a session: the sign-in with an e-mail
// address or a user name and a password, and the silent guest account. Both
// answer {"code", "message", "data"} and never fail.
//
// A session enters whole: the token and the user record are taken into memory
// and storage together, and only once the profile call with the new token has
// succeeded. Until then the previous session (token, record, device id, stored
// keys) stays as it was, so two sign-ins that overlap leave one account's
// session, never one account's token with another's record.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <string>

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/service/api_service.h"

namespace app {

// Holds authFlowDepth raised while a sign-in, sign-up or reset-with-code runs;
// the guest registration and the auth check stand down meanwhile.
class AuthFlowScope {
public:
    explicit AuthFlowScope(QPointer<ApiService> service);
    ~AuthFlowScope();
    AuthFlowScope(const AuthFlowScope&) = delete;
    AuthFlowScope& operator=(const AuthFlowScope&) = delete;

private:
    QPointer<ApiService> service_;
};

// POST /user with `token` as the bearer, whatever token the session holds; the
// answer is never one shared with another session's calls.
QCoro::Task<ApiResponse<User>> fetchProfileWithToken(std::string token, bool fast);

// POST /auth/login with the trimmed identifier ("email" when it holds "@", else
// "username") and the password as typed, then the profile.
QCoro::Task<base::Json> loginWithPassword(QPointer<ApiService> service, std::string identifier,
                                          std::string password);

// POST /auth/register with the device only, then the profile. Stands down with
// "guarded": true while a token is held or a sign-in flow runs, before the
// request and after each answer.
QCoro::Task<base::Json> registerGuest(QPointer<ApiService> service);

// The session of a successful profile answer: token, record and device id enter
// together, are saved and the record is published. The device id is the
// profile's, else `knownDeviceId`. Answers {"token", "user"}.
QCoro::Task<base::Json> enterSession(QPointer<ApiService> service, std::string token, User user,
                                     std::optional<std::string> knownDeviceId = std::nullopt);

}  // namespace app
