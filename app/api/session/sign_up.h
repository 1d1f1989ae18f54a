#pragma once
// The ApiService half of the sign-up: one POST /auth/register that creates a
// username account at once, or for an e-mail account first makes the backend
// mail a six-digit code (asked without a code; the backend's 401 about a
// required verification is that code sent) and then creates the account with
// the code. Answers {"code", "message", "data"} and never fails.
//
// A created account enters the session the way a sign-in does: token and user
// record together, once the profile call with the new token succeeded. A
// missing token or user is a failure, and until the profile succeeded the
// previous session (a guest's, say) stays as it was.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <optional>
#include <string>

#include "app/api/service/api_service.h"

namespace app {

struct SignUpForm {
    std::optional<std::string> email;
    std::string password;
    std::optional<std::string> username;  // given: the e-mail address is not sent
    std::optional<std::string> code;
    std::optional<std::string> referrer;
};

// Raises the session's auth flow while it runs. The request is never repeated.
QCoro::Task<base::Json> registerAccount(QPointer<ApiService> service, SignUpForm form, base::Json deviceInfo);

}  // namespace app
