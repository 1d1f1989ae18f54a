/*
 * Fetches the signed-in user's star rating or posts a new one, in two layers. The lower pair,
 * getAppRating and sendAppRating, runs through ratingCall, which loads the session, applies its
 * token, calls ReviewApi and packs the outcome into a JSON answer with a code, where 0 means
 * success. The upper pair, loadAppRating and submitAppRating, reads that code and reduces the
 * answer to an optional number or a bool, logging the failure text.
 */
#include "app/api/review/app_rating.h"

#include <QPointer>

#include "app/api/endpoints/support_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/api_service.h"
#include "app/foundation/errors.h"
#include "base/log.h"

namespace app {

namespace {

constexpr const char* kRatingLogTag = "ApiProvider";

// Points at string literals, so copying it into the coroutine keeps the texts valid across every
// suspension.
struct RatingTexts {
    const char* fallback;
    const char* success;
    const char* prefix;
};

base::Json ratingAnswer(std::int64_t code, const char* status, const std::string& message,
                        base::Json data = nullptr) {
    base::Json answer = base::Json::object();
    answer["code"] = code;
    answer["status"] = status;
    answer["message"] = message;
    answer["data"] = std::move(data);
    return answer;
}

// An empty `stars` selects the fetch, a value the post. The service comes as a QPointer because it
// may be destroyed while the coroutine is suspended.
QCoro::Task<base::Json> ratingCall(QPointer<ApiService> service, std::optional<std::int64_t> stars,
                                   RatingTexts texts) {
    std::string failure;
    try {
        if (!service) throw StateError("ApiService disposed");
        co_await service->ensureSessionLoaded();
        // The session load suspended this call, so the pointer is tested again before it is used.
        if (!service) throw StateError("ApiService disposed");
        service->applySessionToken();
        if (!service->sessionToken()) co_return ratingAnswer(401, "error", "Not authenticated");
        ReviewApi reviews(RootClient::instance());
        ApiResponse<AppRating> answer{500, "", std::nullopt};
        if (stars) {
            answer = co_await reviews.postRating(*stars);
        } else {
            answer = co_await reviews.fetchRating();
        }
        // The backend's code is passed on unchanged: code 429 with an empty message becomes 429
        // with the fallback text.
        if (answer.code != 0)
            co_return ratingAnswer(answer.code, "error",
                                   answer.message.empty() ? texts.fallback : answer.message);
        co_return ratingAnswer(0, "success", texts.success,
                               answer.data ? answer.data->toJson() : base::Json(nullptr));
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return ratingAnswer(500, "error", texts.prefix + failure);
}

}  // namespace

QCoro::Task<base::Json> getAppRating(ApiService& service) {
    return ratingCall(&service, std::nullopt,
                      {"Failed to get rating", "Rating retrieved successfully", "Failed to get rating: "});
}

QCoro::Task<base::Json> sendAppRating(ApiService& service, std::int64_t stars) {
    return ratingCall(
        &service, stars,
        {"Failed to submit rating", "Rating submitted successfully", "Failed to submit rating: "});
}

QCoro::Task<std::optional<std::int64_t>> loadAppRating(ApiService& service, bool signedIn) {
    if (!signedIn) co_return std::nullopt;
    std::string failure;
    try {
        const base::Json answer = co_await getAppRating(service);
        // An answer without a code reads as -1 and so counts as a failure.
        if (answer.value("code", std::int64_t{-1}) == 0) {
            const base::Json& data = answer["data"];
            // A success without a usable integer in "stars" means no rating and is not logged as
            // an error.
            if (!data.is_object()) co_return std::nullopt;
            auto stars = data.find("stars");
            if (stars == data.end() || !stars->is_number_integer()) co_return std::nullopt;
            co_return stars->get<std::int64_t>();
        }
        failure = base::textOf(answer.value("message", base::Json("")));
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    // The request core answers its failures instead of throwing them: a failed
    // answer is this operation's error.
    base::logDebug(kRatingLogTag, "Error loading rating: " + failure);
    co_return std::nullopt;
}

// False covers both a signed-out user and a failed post; only the latter is logged.
QCoro::Task<bool> submitAppRating(ApiService& service, bool signedIn, std::int64_t stars) {
    if (!signedIn) co_return false;
    std::string failure;
    try {
        const base::Json answer = co_await sendAppRating(service, stars);
        if (answer.value("code", std::int64_t{-1}) == 0) co_return true;
        failure = base::textOf(answer.value("message", base::Json("")));
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    base::logDebug(kRatingLogTag, "Error submitting rating: " + failure);
    co_return false;
}

}  // namespace app
