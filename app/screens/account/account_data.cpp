/*
 * Copies each device list the service publishes into the account state, then notifies the
 * provider's listeners, so they read the new list.
 */
#include "app/screens/account/account_data.h"

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"

namespace app {

AccountData::AccountData(ApiService& service, ApiProvider* api, QObject* parent)
    : QObject(parent), api_(api) {
    connect(&service, &ApiService::devicesStream, this, [this](const base::Json& devices) {
        state_.devices = devices;
        if (api_) api_->notifyListeners();
    });
}

}  // namespace app
