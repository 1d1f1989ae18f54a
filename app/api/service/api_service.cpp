/*
 * Keeps the session state of the one service object and decides when it is loaded, published,
 * counted as fresh and dropped. Stored values come in through ensureSessionLoaded, and the token
 * reaches outgoing requests only once applySessionToken hands it to the request core, so a changed
 * token needs that call. The publish methods send the current state to listeners until
 * disposeApiService closes the streams.
 */
#include "app/api/service/api_service.h"

#include <memory>

#include "base/timers.h"
#include "platform/prefs/preference_store.h"

namespace app {

namespace {

constexpr std::int64_t kAuthDataFreshMs = 300'000;

std::unique_ptr<ApiService>& slot() {
    static std::unique_ptr<ApiService> service;
    return service;
}

}  // namespace

ApiService& ApiService::instance() {
    if (!slot()) slot().reset(new ApiService());
    return *slot();
}

void ApiService::resetInstance() { slot().reset(); }

platform::PreferenceStore* ApiService::sessionStorage() const {
    return storage_ ? storage_->store() : nullptr;
}

void ApiService::setSessionStorage(std::shared_ptr<platform::PreferenceStore> storage) {
    if (storage) {
        storage_.emplace(std::move(storage));
    } else {
        storage_.reset();
    }
}

void ApiService::restoreUser(base::Json user) {
    restoredUser_ = user;
    currentUser_ = std::move(user);
    restoredAtLaunch_ = true;
}

void ApiService::applySessionToken() { rootClient().setBearerToken(sessionToken_); }

void ApiService::setDeviceList(base::Json devices) {
    deviceList_ = std::move(devices);
    publishDevices();
}

void ApiService::setBonusStatus(base::Json status) { bonusStatus_ = std::move(status); }

QCoro::Task<void> ApiService::ensureSessionLoaded() {
    if (storage_) {
        // A value already in memory wins over the stored one; a key that is absent from the store
        // is looked up again on the next call.
        if (!sessionToken_) sessionToken_ = storage_->readStoredString("auth_token");
        if (!currentDeviceId_) currentDeviceId_ = storage_->readStoredString("current_device_id");
    }
    co_return;
}

void ApiService::publishUser() {
    if (userStreamOpen_) emit userStream(currentUser_);
}

void ApiService::publishDevices() {
    if (devicesStreamOpen_) emit devicesStream(deviceList_);
}

void ApiService::publishOrders() {
    if (ordersStreamOpen_) emit ordersStream(orderList_);
}

void ApiService::disposeApiService() {
    userStreamOpen_ = false;
    ordersStreamOpen_ = false;
    devicesStreamOpen_ = false;
}

void ApiService::markAuthDataFetched() { authDataLoadedAtMs_ = base::Timers::instance().monotonicMs(); }

bool ApiService::isAuthDataFresh() const {
    if (!authDataLoadedAtMs_) return false;
    // Data marked at 1,000 ms is fresh at 300,999 ms and stale at 301,000 ms.
    return base::Timers::instance().monotonicMs() - *authDataLoadedAtMs_ < kAuthDataFreshMs;
}

void ApiService::forgetSessionFields() {
    // The token, user, device id and the device and order lists stay in place.
    for (std::optional<base::Json>& kept : keptAnswers_) kept.reset();
    cachedMembershipAnswer_.reset();
    bonusStatus_.reset();
    authDataLoaded_ = false;
    authDataLoadedAtMs_.reset();
}

}  // namespace app
