#pragma once
// The membership read of GET /member as a service answer.
#include <QCoro/QCoroTask>

#include "base/json.h"

namespace app {

class ApiService;

// {"code", "message", "data": the membership record or null}; never fails.
// "Membership info retrieved" on success, else the backend's message or
// "Failed to get membership info"; a failure on the way gives code 500.
QCoro::Task<base::Json> getMember(ApiService& service, bool fast = false);

// A failure that says nothing about the membership: no connection (-1), a
// time-out (408), a rate limit (429) or a server fault (5xx).
bool isTransientFailureCode(std::int64_t code);

}  // namespace app
