/*
 * Loads plans, bonuses and legal documents for the shop and keeps the first two in state_,
 * together with the orders the service streams in. Data comes from memory, then from the cache,
 * then from the network, and notify() passes changes on through the ApiProvider. Every loader is a
 * coroutine that may outlive this object, so each holds a QPointer to itself and tests it after a
 * wait before touching a member.
 */
#include "app/screens/shop/shop_data.h"

#include "app/api/provider/api_provider.h"
#include "app/api/provider/public_data_operations.h"
#include "app/api/service/api_service.h"
#include "app/screens/shop/shop_answers.h"
#include "app/screens/shop/shop_cache.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kTag = "ApiProvider";

bool hasData(const base::Json& answer) {
    auto it = answer.find("data");
    return it != answer.end() && !it->is_null();
}

// A list, or the list under "bonuses" of an object; anything else is empty.
base::Json bonusListOf(const base::Json& data) {
    // The backend's data is accepted in two shapes, [..] and {"bonuses": [..]}; in both, items
    // that are not objects become {}.
    if (data.is_array()) return objectItems(data);
    if (data.is_object()) {
        auto it = data.find("bonuses");
        if (it != data.end()) return objectItems(*it);
    }
    return base::Json::array();
}

void logFailedWrite(const platform::PrefWrite& written, const char* what) {
    if (!written) base::logWarning(kTag, std::string(what) + " not cached: " + written.error());
}

bool hasItems(const std::optional<base::Json>& list) { return list && list->is_array() && !list->empty(); }

}  // namespace

ShopData::ShopData(ApiService& service, ApiProvider* api, ShopCache* cache, QObject* parent)
    : QObject(parent), service_(&service), api_(api), cache_(cache) {
    // Passing `this` as the context ends the connection when this object is destroyed, so the
    // lambda cannot run on a dead one.
    connect(&service, &ApiService::ordersStream, this, [this](const base::Json& orders) {
        state_.orders = orders;
        notify();
    });
}

ApiService* ShopData::service() const { return service_.data(); }

void ShopData::notify() {
    if (api_) api_->notifyListeners();
}

bool ShopData::signedIn() const {
    return service_ && service_->currentUser().has_value() && service_->sessionToken();
}

// Also clears the failure and loading flags, since the whole state is replaced. Listeners are not
// told from here.
void ShopData::resetUserData() { state_ = ShopState{}; }

QCoro::Task<bool> ShopData::loadProducts() {
    QPointer<ShopData> self(this);
    if (!service_) co_return false;
    const base::Json answer = co_await getShopProducts(*service_);
    if (!self) co_return false;
    // An error answer may carry an empty list: it must not empty the shop.
    bool taken =
        answerCode(answer) == 0 && answer.value("status", "") == "success" && answer["data"].is_array();
    // A single item that is not an object rejects the whole answer, and the plans already in the
    // state stay: [{..}, {..}, 5] takes none of the three.
    if (taken)
        for (const base::Json& item : answer["data"])
            if (!item.is_object()) {
                base::logWarning(kTag, "Error loading products: a plan is not a JSON object");
                taken = false;
                break;
            }
    if (!taken) {
        state_.productsFailed = true;
        co_return false;
    }
    state_.productsFailed = false;
    state_.products = answer["data"];
    // An empty list is accepted into the state but not written, so plans cached earlier survive
    // it.
    if (cache_ && !state_.products.empty())
        logFailedWrite(cache_->setCachedProducts(state_.products), "plans");
    notify();
    co_return true;
}

QCoro::Task<void> ShopData::loadShopData() {
    QPointer<ShopData> self(this);
    bool present = false;
    base::Shared<bool> products;
    base::Shared<bool> bonuses;
    if (!state_.products.empty()) {
        present = true;
    } else if (cache_ && hasItems(cache_->cachedProducts())) {
        state_.products = objectItems(*cache_->cachedProducts());
        notify();
        present = true;
    } else {
        // A QCoro task starts running when it is called, so this request is already under way
        // while the bonuses are looked up below.
        products = base::Shared<bool>(loadProducts());
    }
    if (!state_.bonuses.empty()) {
        present = true;
    } else if (cache_ && hasItems(cache_->cachedBonuses())) {
        state_.bonuses = objectItems(*cache_->cachedBonuses());
        notify();
        present = true;
    } else {
        bonuses = base::Shared<bool>(refreshBonusList());
    }
    // Both requests overlap, so the wait lasts about as long as the slower one. With plans in
    // memory and no bonuses anywhere, only the bonuses are awaited, and `present` then asks for a
    // refresh; with neither at hand, both are fetched and no refresh follows.
    if (products.valid()) co_await products;
    if (bonuses.valid()) co_await bonuses;
    // What was shown from memory or the cache is refreshed soon after; a fresh
    // fetch is not repeated at once.
    if (self && api_ && present) api_->requestPublicDataRefresh();
}

QCoro::Task<void> ShopData::loadBonuses(bool /*force*/) {
    QPointer<ShopData> self(this);
    if (!service_) co_return;
    // Announced before the request so that listeners can show the loading state; the flag is
    // cleared together with the result below.
    state_.bonusesLoading = true;
    notify();
    base::Json list = base::Json::array();
    bool failed = true;
    try {
        const base::Json answer = co_await fetchBonuses(*service_);
        if (self && answerCode(answer) == 0 && hasData(answer)) {
            list = bonusListOf(answer["data"]);
            failed = false;
        }
    } catch (const std::exception& e) {
        base::logWarning(kTag, std::string("Error loading bonuses: ") + e.what());
    }
    // Placed after the try block so that both the normal and the throwing path pass it before
    // state_ is written.
    if (!self) co_return;
    // On failure the list is still empty here, so the bonuses shown before are cleared, whereas
    // refreshBonusList keeps them.
    state_.bonuses = list;
    state_.bonusesFailed = failed;
    state_.bonusesLoadedOnce = true;
    if (cache_ && !list.empty() && !signedIn()) logFailedWrite(cache_->setCachedBonuses(list), "bonuses");
    state_.bonusesLoading = false;
    notify();
}

QCoro::Task<bool> ShopData::refreshBonusList() {
    QPointer<ShopData> self(this);
    if (!service_) co_return false;
    const base::Json answer = co_await fetchBonuses(*service_);
    if (!self) co_return false;
    // Code 0 with null data counts as a failure, and the earlier bonuses stay in the state. An
    // empty list is a success and replaces them, though it is not written to the cache.
    if (answerCode(answer) != 0 || !hasData(answer)) {
        state_.bonusesFailed = true;
        co_return false;
    }
    state_.bonusesFailed = false;
    state_.bonuses = bonusListOf(answer["data"]);
    state_.bonusesLoadedOnce = true;
    if (cache_ && !state_.bonuses.empty())
        logFailedWrite(cache_->setCachedBonuses(state_.bonuses), "bonuses");
    notify();
    co_return true;
}

QCoro::Task<bool> ShopData::loadLegalDocuments(bool force) {
    QPointer<ShopData> self(this);
    // Stored documents answer at once and a refresh is requested for later. `force` skips this and
    // goes to the network.
    if (!force && cache_ && cache_->readCachedLegalDocuments()) {
        if (api_) api_->requestPublicDataRefresh();
        co_return true;
    }
    if (!service_) co_return false;
    const base::Json answer = co_await getLegalDocument(*service_);
    if (!self || answerCode(answer) != 0 || answer["data"].is_null()) co_return false;
    // The single document is wrapped as [document] because readCachedLegalDocuments accepts
    // nothing but a list of objects.
    if (cache_) cache_->saveLegalDocuments(base::Json::array({answer["data"]}));
    co_return true;
}

}  // namespace app
