#pragma once
// Signing out of the session held by ApiService: what the provider's logout
// runs until the sign-in module installs its own (ApiProvider::setLogoutSession).
#include <QCoro/QCoroTask>

#include "base/json.h"

namespace app {

class ApiService;

// Without `localOnly` this device is first removed on the backend (DELETE
// /device/{serial}); whatever that answers, the session is then dropped here:
// token, user record, device id and restored state cleared, the device and order
// lists emptied, the stored session keys removed and the emptied values
// published. Answers {0, "Logout successful", null}; never fails.
QCoro::Task<base::Json> logoutSessionLocally(ApiService& service, bool localOnly);

}  // namespace app
