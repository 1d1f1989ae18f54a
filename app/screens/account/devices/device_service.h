#pragma once
// The ApiService half of the device list: the list load with its fallbacks (the
// held list, then the stored "user_devices"), the current device and the removal
// of a device record by its serial. Each answers {code, message, data} and never
// fails. The limit the backend last reported is held here for the answers that
// carry none; a sign-out forgets it.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace app {

class ApiService;

class DeviceService : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t kCurrentDeviceDelayMs = 200;

    explicit DeviceService(ApiService* service, QObject* parent = nullptr);

    const std::optional<std::int64_t>& deviceLimit() const { return deviceLimit_; }

    QCoro::Task<base::Json> fetchDeviceList();
    QCoro::Task<base::Json> fetchCurrentDevice();
    QCoro::Task<base::Json> removeDeviceBySerial(std::string serial);

private:
    base::Json listData(const base::Json& devices, bool fromCache, bool withLimit) const;
    std::optional<base::Json> storedDevices() const;

    QPointer<ApiService> service_;
    std::optional<std::int64_t> deviceLimit_;
};

}  // namespace app
