/*
 * Ends the session in two stages. The device removal needs the token, so it comes first and its
 * failure is only logged; then the service's fields are cleared, the stored keys removed and the
 * new values published. After the awaits a QPointer tells whether the service still exists, and if
 * not the same success answer is returned early.
 */
#include "app/api/provider/session_logout.h"

#include <QPointer>

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/api_service.h"
#include "base/log.h"

namespace app {

namespace {
constexpr const char* kSessionKeys[] = {"current_user", "auth_token",        "current_device_id",
                                        "user_devices", "user_bonus_status", "auth_token_timestamp"};
}  // namespace

QCoro::Task<base::Json> logoutSessionLocally(ApiService& service, bool localOnly) {
    QPointer<ApiService> self(&service);
    if (!localOnly && service.sessionToken() && service.authDeviceInfo() &&
        service.authDeviceInfo()->is_object()) {
        const std::string serial = service.authDeviceInfo()->value("serial", std::string());
        if (!serial.empty()) {
            try {
                // Has to run before the fields are cleared below, while the session still has its
                // token.
                service.applySessionToken();
                DeviceApi devices(service.rootClient());
                const ApiResponse<NoData> removed = co_await devices.deleteDevice(serial);
                if (removed.code != 0)
                    base::logWarning("ApiService", "device not removed: " + removed.message);
            } catch (const std::exception& e) {
                base::logWarning("ApiService", std::string("device not removed: ") + e.what());
            }
            if (!self) co_return answerMap(0, "Logout successful");
        }
    }
    service.setSessionToken(std::nullopt);
    service.setCurrentUser(std::nullopt);
    service.setCurrentDeviceId(std::nullopt);
    service.setRestoredUser(std::nullopt);
    service.setRestoredAtLaunch(false);
    // Called again now that the token is none, so the client does not go on using the old one.
    service.applySessionToken();
    service.storeDeviceList(base::Json::array());
    service.setOrderList(base::Json::array());
    service.forgetSessionFields();
    if (SessionStorage* storage = service.storage()) {
        for (const char* key : kSessionKeys) {
            // A named string lives in the coroutine frame until the removal has finished.
            std::string stored(key);
            co_await storage->removeStoredKey(stored);
        }
        if (!self) co_return answerMap(0, "Logout successful");
    }
    // Published last, so listeners find the fields and stored keys already cleared.
    service.publishUser();
    service.publishDevices();
    service.publishOrders();
    co_return answerMap(0, "Logout successful");
}

}  // namespace app
