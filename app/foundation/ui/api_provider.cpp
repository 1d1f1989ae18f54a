/*
 * Holds a user id and token in memory and emits changed() whenever they are set or cleared.
 */
#include "app/foundation/ui/api_provider.h"

#include "app/foundation/settings_store.h"

namespace app {

ApiProvider::ApiProvider(SettingsStore* settings, QObject* parent) : QObject(parent), settings_(settings) {}

void ApiProvider::setSession(std::string userId, std::string token) {
    userId_ = std::move(userId);
    token_ = std::move(token);
    emit changed();
}

QCoro::Task<void> ApiProvider::logout(bool localOnly) {
    (void)localOnly;  // the placeholder never talks to the backend
    userId_.clear();
    token_.clear();
    // Session and caches are cleared before the signal, so slots see the signed-out state. The
    // result of clearing is dropped: a failure there does not stop the sign-out.
    if (settings_) (void)settings_->clearUserCaches();
    emit changed();
    co_return;
}

}  // namespace app
