#pragma once
// The app rating: the stars the signed-in user gave so far (GET /review) and a
// new rating (POST /review, sent once). The service half answers
// {"code", "status", "message", "data"} and never fails; the provider half
// answers the stars or none, and a success flag, and never fails either.
#include <QCoro/QCoroTask>
#include <cstdint>
#include <optional>

#include "base/json.h"

namespace app {

class ApiService;

QCoro::Task<base::Json> getAppRating(ApiService& service);
QCoro::Task<base::Json> sendAppRating(ApiService& service, std::int64_t stars);

// The signed-in check of the provider ("hasSession") comes in as `signedIn`.
QCoro::Task<std::optional<std::int64_t>> loadAppRating(ApiService& service, bool signedIn);
QCoro::Task<bool> submitAppRating(ApiService& service, bool signedIn, std::int64_t stars);

}  // namespace app
