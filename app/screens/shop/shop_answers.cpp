/*
 * Each service operation here loads the session, sends at most one request and folds the outcome
 * into the same four-key map. A refusal by the backend keeps its code and, if it has one, its
 * message; a thrown std::exception becomes code 500 with the error's text appended. Callers can
 * therefore branch on the map without a try block of their own. Typed response items are turned
 * back into JSON, which is the form the shop's state and cache hold.
 */
#include "app/screens/shop/shop_answers.h"

#include <QPointer>

#include "app/api/endpoints/shop_endpoints.h"
#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/service/api_service.h"
#include "app/foundation/errors.h"

namespace app {

namespace {

base::Json statusAnswer(std::int64_t code, const char* status, const std::string& message, base::Json data) {
    base::Json answer = base::Json::object();
    answer["code"] = code;
    answer["status"] = status;
    answer["message"] = message;
    answer["data"] = std::move(data);
    return answer;
}

template <typename T>
base::Json jsonList(const std::vector<T>& items) {
    base::Json out = base::Json::array();
    for (const T& item : items) out.push_back(item.toJson());
    return out;
}

// The backend's own message wins; the fallback is used only when that message is empty.
std::string orFallback(const std::string& message, const char* fallback) {
    return message.empty() ? std::string(fallback) : message;
}

// The pointer is taken by value so that it lives in the coroutine's frame. It is tested again
// after the wait because the service may be destroyed while the session loads; the throw then ends
// up in the caller's catch block.
QCoro::Task<void> loadSession(QPointer<ApiService> service) {
    if (!service) throw StateError("ApiService disposed");
    co_await service->ensureSessionLoaded();
    if (!service) throw StateError("ApiService disposed");
    service->applySessionToken();
}

}  // namespace

base::Json objectItems(const base::Json& list) {
    base::Json out = base::Json::array();
    if (!list.is_array()) return out;
    // A bad item is replaced rather than dropped, so length and positions are kept: [a, 5, b]
    // becomes [a, {}, b].
    for (const base::Json& item : list) out.push_back(item.is_object() ? item : base::Json::object());
    return out;
}

QCoro::Task<base::Json> getShopProducts(ApiService& service) {
    QPointer<ApiService> self(&service);
    std::string failure;
    try {
        // A normal return means the service outlived the wait, which is what allows `service` to
        // be used on the next line. After the request itself only the response is read, not the
        // service.
        co_await loadSession(self);
        ApiResponse<ProductList> response = co_await ProductApi(service.rootClient()).fetchProducts();
        // Code 0 without data falls through to the error answer, which then still carries code 0.
        // A caller must look at "status" as well as "code", as ShopData::loadProducts does.
        if (response.code == 0 && response.data)
            co_return statusAnswer(0, "success", "Shop products retrieved",
                                   jsonList(response.data->products));
        co_return statusAnswer(response.code, "error",
                               orFallback(response.message, "Failed to get shop products"),
                               base::Json::array());
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return statusAnswer(500, "error", "Failed to get shop products: " + failure, base::Json::array());
}

QCoro::Task<base::Json> fetchBonuses(ApiService& service) {
    QPointer<ApiService> self(&service);
    std::string failure;
    try {
        co_await loadSession(self);
        ApiResponse<std::vector<Bonus>> response;
        // The token is looked at after loadSession, so a session that was just loaded already
        // selects the user's own list.
        if (service.sessionToken())
            response = co_await BonusApi(service.rootClient()).fetchUserBonuses();
        else
            response = co_await PublicApi(service.rootClient()).fetchPublicBonuses();
        if (response.code != 0)
            co_return statusAnswer(response.code, "error",
                                   orFallback(response.message, "Failed to get bonuses"),
                                   base::Json::array());
        // Unlike the products, code 0 without data counts as success here and yields an empty
        // list.
        co_return statusAnswer(0, "success", "Bonuses retrieved successfully",
                               response.data ? jsonList(*response.data) : base::Json::array());
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return statusAnswer(500, "error", "Failed to get bonuses: " + failure, base::Json::array());
}

QCoro::Task<base::Json> requestBonusClaim(ApiService& service, std::string name) {
    QPointer<ApiService> self(&service);
    std::string failure;
    try {
        co_await loadSession(self);
        // This test has to follow loadSession, or a session not yet loaded would be reported as
        // signed out.
        if (!service.sessionToken()) co_return statusAnswer(401, "error", "Not authenticated", nullptr);
        ApiResponse<Bonus> response = co_await BonusApi(service.rootClient()).postBonusClaim(name);
        if (response.code != 0)
            co_return statusAnswer(response.code, "error",
                                   orFallback(response.message, "Failed to claim bonus"), nullptr);
        // A successful claim may still carry null data, so success is to be read from the code or
        // status and not from the data.
        co_return statusAnswer(0, "success", "Bonus claimed successfully",
                               response.data ? response.data->toJson() : base::Json(nullptr));
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return statusAnswer(500, "error", "Failed to claim bonus: " + failure, nullptr);
}

QCoro::Task<base::Json> fetchPublicRuleData(ApiService& service) {
    QPointer<ApiService> self(&service);
    std::string failure;
    try {
        co_await loadSession(self);
        RequestOptions options = routeOptions(kPublic, kRepeatable);
        ApiResponse<base::Json> response = co_await service.rootClient().sendRequest<base::Json>(
            "/public/rule", &objectUnchanged, "GET", std::move(options));
        // Code 0 without data is changed to 500, so a caller that checks only the code does not
        // take the missing rules for a success.
        if (response.code != 0 || !response.data)
            co_return statusAnswer(response.code == 0 ? 500 : response.code, "error",
                                   orFallback(response.message, "Failed to get referral rules"), nullptr);
        co_return statusAnswer(0, "success", "Referral rules retrieved", *response.data);
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return statusAnswer(500, "error", "Failed to get referral rules: " + failure, nullptr);
}

}  // namespace app
