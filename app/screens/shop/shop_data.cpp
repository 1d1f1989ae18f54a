#include "app/screens/shop/shop_data.h"

#include "app/api/models/catalog_models.h"
#include "app/api/models/referral_models.h"
#include "app/api/provider/api_provider.h"
#include "app/api/provider/public_data_operations.h"
#include "app/api/service/api_service.h"
#include "app/screens/shop/shop_cache.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kTag = "ApiProvider";

bool succeeded(const base::Json& answer) { return answer.value("code", std::int64_t{-1}) == 0; }

// An object is kept as it is; anything else becomes an empty object.
base::Json objectsOf(const base::Json& list) {
    base::Json out = base::Json::array();
    if (list.is_array())
        for (const base::Json& item : list) out.push_back(item.is_object() ? item : base::Json::object());
    return out;
}

// The list when each item reads as a T (a wrong-typed field raises), else none.
template <typename T>
std::optional<base::Json> readItems(const base::Json& list, const char* what) {
    try {
        if (list.is_array())
            for (const base::Json& item : list) (void)T::fromJson(item);
        return list;
    } catch (const std::exception& e) {
        base::logWarning(kTag, std::string(what) + " unreadable: " + e.what());
        return std::nullopt;
    }
}

void logFailedWrite(const platform::PrefWrite& written, const char* what) {
    if (!written) base::logWarning(kTag, std::string(what) + " not cached: " + written.error());
}

bool hasItems(const std::optional<base::Json>& list) { return list && list->is_array() && !list->empty(); }

}  // namespace

ShopData::ShopData(ApiService& service, ApiProvider* api, ShopCache* cache, QObject* parent)
    : QObject(parent), service_(&service), api_(api), cache_(cache) {
    connect(&service, &ApiService::ordersStream, this, [this](const base::Json& orders) {
        state_.orders = orders;
        notify();
    });
}

void ShopData::notify() {
    if (api_) api_->notifyListeners();
}

void ShopData::resetUserData() { state_ = ShopState{}; }

QCoro::Task<bool> ShopData::loadProducts() {
    QPointer<ShopData> self(this);
    if (!service_) co_return false;
    const base::Json answer = co_await getProducts(*service_);
    if (!self || !succeeded(answer)) co_return false;
    const base::Json list = objectsOf(answer["data"]);
    std::optional<base::Json> products = readItems<Product>(list, "plans");
    if (!products) co_return false;
    state_.products = std::move(*products);
    if (cache_) logFailedWrite(cache_->setCachedProducts(list), "plans");
    notify();
    co_return true;
}

QCoro::Task<bool> ShopData::refreshBonusList() {
    QPointer<ShopData> self(this);
    if (!service_) co_return false;
    const bool signedIn = api_ && api_->hasSession();
    const base::Json answer = co_await getBonuses(*service_, signedIn);
    if (!self || !succeeded(answer)) co_return false;
    const base::Json list = objectsOf(answer["data"]);
    std::optional<base::Json> bonuses = readItems<Bonus>(list, "bonuses");
    if (!bonuses) co_return false;
    state_.bonuses = std::move(*bonuses);
    if (cache_) logFailedWrite(cache_->setCachedBonuses(list), "bonuses");
    notify();
    co_return true;
}

QCoro::Task<bool> ShopData::loadLegalDocuments(bool force) {
    QPointer<ShopData> self(this);
    if (!force && cache_ && cache_->readCachedLegalDocuments()) {
        if (api_) api_->requestPublicDataRefresh();
        co_return true;
    }
    if (!service_) co_return false;
    const base::Json answer = co_await getLegalDocument(*service_);
    if (!self || !succeeded(answer) || answer["data"].is_null()) co_return false;
    if (cache_) cache_->saveLegalDocuments(base::Json::array({answer["data"]}));
    co_return true;
}

QCoro::Task<void> ShopData::loadShopData() {
    QPointer<ShopData> self(this);
    base::Shared<bool> products;
    base::Shared<bool> bonuses;
    if (state_.products.empty()) {
        bool fromCache = false;
        if (cache_ && hasItems(cache_->cachedProducts())) {
            if (auto cached = readItems<Product>(objectsOf(*cache_->cachedProducts()), "cached plans")) {
                state_.products = std::move(*cached);
                fromCache = true;
            }
        }
        if (!fromCache) products = base::Shared<bool>(loadProducts());
    }
    if (state_.bonuses.empty()) {
        bool fromCache = false;
        if (cache_ && hasItems(cache_->cachedBonuses())) {
            if (auto cached = readItems<Bonus>(objectsOf(*cache_->cachedBonuses()), "cached bonuses")) {
                state_.bonuses = std::move(*cached);
                fromCache = true;
            }
        }
        if (!fromCache) bonuses = base::Shared<bool>(refreshBonusList());
    }
    if (products.valid()) co_await products;
    if (bonuses.valid()) co_await bonuses;
    if (self) notify();
}

}  // namespace app
