/*
 * Ends the session on this device: the service's memory is emptied first, then the stored session,
 * and only then are user, devices and orders published, so listeners read the cleared state. The
 * logout answer is code 0 even when the service is already gone.
 */
#include "app/api/session/local_logout.h"

#include "app/api/service/answer_rules.h"
#include "app/api/session/session_store.h"

namespace app {

QCoro::Task<void> clearLocalSession(QPointer<ApiService> service) {
    if (!service) co_return;
    service->setCurrentUser(std::nullopt);
    service->setSessionToken(std::nullopt);
    service->setCurrentDeviceId(std::nullopt);
    service->setRestoredUser(std::nullopt);
    service->setRestoredAtLaunch(false);
    service->applySessionToken();
    service->storeDeviceList(base::Json::array());
    service->setOrderList(base::Json::array());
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
