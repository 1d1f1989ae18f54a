#pragma once
// The ApiProvider half of the device list: loading it (with the provider's busy
// flag and error text), the current device and removing a device, which reloads
// the list. The list and the limit are the provider's; its listeners are told.
//
//   app::DeviceOperations devices(&app::ApiService::instance(), api);
//   co_await devices.loadDevices();
//   bool removed = co_await devices.removeDevice("C02XL0GZJG5J");
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

#include "app/screens/account/devices/device_service.h"
#include "base/json.h"

namespace app {

class AccountData;
class ApiProvider;
class ApiService;

class DeviceOperations : public QObject {
    Q_OBJECT
public:
    DeviceOperations(ApiService* service, ApiProvider* api, AccountData* data, QObject* parent = nullptr);

    ApiProvider* api() const;
    AccountData* data() const;
    DeviceService& service() { return service_; }

    QCoro::Task<void> loadDevices();
    // True when the backend removed the record (the reload's own failure does
    // not change it); false with the provider's error text set otherwise.
    QCoro::Task<bool> removeDevice(std::string serial);
    QCoro::Task<void> loadCurrentDevice();

    // The limit of a list answer's data: a whole number, or a text of one; none
    // below 1 or unreadable.
    static std::optional<std::int64_t> limitOf(const base::Json& data);

private:
    static QCoro::Task<bool> loadAction(QPointer<DeviceOperations> self);
    static QCoro::Task<bool> removeAction(QPointer<DeviceOperations> self, std::string serial);
    static QCoro::Task<bool> currentAction(QPointer<DeviceOperations> self);

    DeviceService service_;
    QPointer<ApiProvider> api_;
    QPointer<AccountData> data_;
};

}  // namespace app
