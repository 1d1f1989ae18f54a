#include "app/api/session/local_logout.h"

#include "app/api/service/answer_rules.h"
#include "app/api/session/session_store.h"

namespace app {

QCoro::Task<void> clearLocalSession(QPointer<ApiService> service) {
    if (!service) co_return;
    service->currentUser.reset();
    service->setSessionToken(std::nullopt);
    service->setCurrentDeviceId(std::nullopt);
    service->restoredUser.reset();
    service->restoredAtLaunch = false;
    service->applySessionToken();
    service->deviceList = base::Json::array();
    service->orderList = base::Json::array();
    service->forgetSessionFields();
    co_await clearStoredSession(service);
    if (!service) co_return;
    service->publishUser();
    service->publishDevices();
    service->publishOrders();
}

QCoro::Task<base::Json> logoutLocally(QPointer<ApiService> service) {
    co_await clearLocalSession(service);
    co_return answerMap(0, "Logout successful");
}

}  // namespace app
