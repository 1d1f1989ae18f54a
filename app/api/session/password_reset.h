#pragma once
// The ApiService half of the password reset: the code request, which makes the
// backend mail a six-digit code, and the reset with that code. Both send the
// e-mail address, the new password and the device; both answer
// {"code", "message", "data"} and never fail.
//
// A reset that hands back a token takes it, and the device id of the answer,
// into the session and storage at once (a user record held from before goes),
// then asks for the profile with it; a successful profile completes the
// session as a sign-in does, a failed one leaves the token without a record.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <string>

#include "app/api/service/api_service.h"

namespace app {

// A refusal 401 that asks for a verification counts as "code sent".
QCoro::Task<base::Json> sendPasswordResetCode(std::string email, std::string password, base::Json deviceInfo);

// Raises the session's auth flow while it runs.
QCoro::Task<base::Json> resetPasswordWithCode(QPointer<ApiService> service, std::string email,
                                              std::string password, std::string code, base::Json deviceInfo);

// True when the lower-cased message holds `word`.
bool messageMentions(const std::string& message, std::string_view word);

}  // namespace app
