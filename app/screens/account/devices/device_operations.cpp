/*
 * Runs the device service's calls as guarded actions and turns their answers into account state,
 * provider error text and notifications. The load and removal actions throw on a failed answer,
 * and the public operation that started them reads the outcome from the CallResult. A load writes
 * the list and then asks for the current device; a removal ends with a load. The objects involved
 * can be destroyed while a coroutine is suspended, so the QPointers are tested again before they
 * are used after a wait.
 */
#include "app/screens/account/devices/device_operations.h"

#include <charconv>
#include <stdexcept>

#include "app/api/api_response.h"
#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "app/screens/account/account_data.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kTag = "Devices";

}  // namespace

DeviceOperations::DeviceOperations(ApiService* service, ApiProvider* api, AccountData* data, QObject* parent)
    : QObject(parent), service_(service), api_(api), data_(data) {}

ApiProvider* DeviceOperations::api() const { return api_.data(); }
AccountData* DeviceOperations::data() const { return data_.data(); }

std::optional<std::int64_t> DeviceOperations::limitOf(const base::Json& data) {
    if (!data.is_object()) return std::nullopt;
    const auto it = data.find("device_limit");
    if (it == data.end()) return std::nullopt;
    std::optional<std::int64_t> limit;
    if (it->is_number_integer()) {
        limit = it->get<std::int64_t>();
    } else if (it->is_number_float()) {
        // The fraction is cut off: 5.9 gives 5, and 0.9 gives 0, which the check at the end
        // rejects.
        limit = static_cast<std::int64_t>(it->get<double>());
    } else if (it->is_string()) {
        const std::string text = it->get<std::string>();
        std::int64_t value = 0;
        // from_chars stops at the first character it can't use, so the test of end is what rejects
        // "10 devices" while "10" gives 10.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) limit = value;
    }
    if (!limit || *limit < 1) return std::nullopt;
    return limit;
}

QCoro::Task<void> DeviceOperations::loadDevices() {
    QPointer<DeviceOperations> self(this);
    if (!api_) co_return;
    QPointer<ApiProvider> api = api_;
    // The lambda is not a coroutine itself: it starts the static one, which keeps its own copy of
    // self in its frame and so does not depend on the lambda or on this object staying alive.
    std::function<QCoro::Task<bool>()> action = [self] { return loadAction(self); };
    // Holds the provider and not this object, so the flag can still be changed after this object
    // is gone.
    std::function<void(bool)> busy = [api](bool flag) {
        if (api) api->setLoadingFlag(flag);
    };
    QPointer<QObject> context(this);
    const CallResult<bool> result =
        co_await runWithBusyFlag<bool>(std::move(action), std::move(context), std::move(busy));
    if (!self || !api) co_return;
    if (!result.success) api->setLastError(result.error);
    // Reached after success and failure alike, so listeners see either the new list or the error
    // text.
    api->notifyListeners();
}

QCoro::Task<bool> DeviceOperations::loadAction(QPointer<DeviceOperations> self) {
    if (!self) throw std::runtime_error("the device list is gone");
    const base::Json answer = co_await self->service_.fetchDeviceList();
    if (!self || !self->api_ || !self->data_) throw std::runtime_error("the device list is gone");
    if (answerCode(answer) != 0) {
        const std::string message = answerMessage(answer);
        throw std::runtime_error(message.empty() ? "Failed to load devices" : message);
    }
    // The data may be the list itself or a map with the list under "devices"; with any other shape
    // the held list is replaced by an empty one.
    const base::Json data = answer.value("data", base::Json());
    base::Json devices = base::Json::array();
    if (data.is_array()) {
        devices = data;
    } else if (data.is_object()) {
        const auto listed = data.find("devices");
        if (listed != data.end() && listed->is_array()) devices = *listed;
        // An answer without a usable limit leaves the earlier limit in place.
        if (auto limit = limitOf(data)) self->data_->state().deviceLimit = limit;
    }
    self->data_->state().devices = std::move(devices);
    // A failure in here is only logged, so it can't turn a loaded list into a failed load. self is
    // not used afterwards and needs no further test.
    co_await self->loadCurrentDevice();
    co_return true;
}

QCoro::Task<bool> DeviceOperations::removeDevice(std::string serial) {
    QPointer<DeviceOperations> self(this);
    if (!api_) co_return false;
    std::function<QCoro::Task<bool>()> action = [self, serial] { return removeAction(self, serial); };
    QPointer<QObject> context(this);
    const CallResult<bool> result = co_await runGuarded<bool>(std::move(action), std::move(context));
    if (!self || !api_) co_return false;
    if (!result.success) {
        api_->setLastError(result.error);
        co_return false;
    }
    co_return result.value.value_or(false);
}

QCoro::Task<bool> DeviceOperations::removeAction(QPointer<DeviceOperations> self, std::string serial) {
    if (!self) throw std::runtime_error("the device list is gone");
    const base::Json answer = co_await self->service_.removeDeviceBySerial(std::move(serial));
    if (!self) throw std::runtime_error("the device list is gone");
    if (answerCode(answer) != 0) {
        const std::string message = answerMessage(answer);
        throw std::runtime_error(message.empty() ? "Failed to remove device" : message);
    }
    // loadDevices returns nothing and leaves its own error with the provider, so a failed reload
    // still ends in true here.
    co_await self->loadDevices();
    co_return true;
}

QCoro::Task<bool> DeviceOperations::currentAction(QPointer<DeviceOperations> self) {
    if (!self) co_return false;
    const base::Json answer = co_await self->service_.fetchCurrentDevice();
    // Code 404, which an empty list gives, is not treated as an error: listeners are just not
    // told.
    if (self && self->api_ && answerCode(answer) == 0) self->api_->notifyListeners();
    co_return true;
}

QCoro::Task<void> DeviceOperations::loadCurrentDevice() {
    QPointer<DeviceOperations> self(this);
    std::function<QCoro::Task<bool>()> action = [self] { return currentAction(self); };
    QPointer<QObject> context(this);
    const CallResult<bool> result = co_await runGuarded<bool>(std::move(action), std::move(context));
    if (!result.success && result.error)
        base::logWarning(kTag, "Error loading current device: " + *result.error);
}

}  // namespace app
