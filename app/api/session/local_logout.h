#pragma once
// The sign-out on this device alone (the session-expired prompt's "Login Again"):
// the backend is not asked. Token, record, device id and the restored state are
// cleared, the request core loses the token, the device and order lists are
// emptied, the cached answers forgotten, the six session keys removed and the
// emptied values published. Answers {"code": 0, "message": "Logout successful"}.
#include <QCoro/QCoroTask>
#include <QPointer>

#include "app/api/service/api_service.h"

namespace app {

QCoro::Task<base::Json> logoutLocally(QPointer<ApiService> service);

// The clear itself, as every sign-out ends: the session emptied in one step, then
// its stored keys, and the emptied values published last.
QCoro::Task<void> clearLocalSession(QPointer<ApiService> service);

}  // namespace app
