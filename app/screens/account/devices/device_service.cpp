/*
 * Answers the device calls from the backend and, for the list, from the copies kept on this side
 * when the backend can't supply it. A call first loads the session, then applies its token, and
 * only then uses the client. A fresh list is held by the service, written to storage and
 * published, in that order; a removal edits the held list and publishes it. After a wait both this
 * object and the service are tested again, since either may have been destroyed meanwhile. The
 * answers are in the form that DeviceOperations reads by code, message and data.
 */
#include "app/screens/account/devices/device_service.h"

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/api_service.h"
#include "base/timers.h"

namespace app {

namespace {

// An empty array passes, since no entry fails the test.
bool isListOfMaps(const base::Json& json) {
    if (!json.is_array()) return false;
    for (const base::Json& entry : json)
        if (!entry.is_object()) return false;
    return true;
}

}  // namespace

DeviceService::DeviceService(ApiService* service, QObject* parent) : QObject(parent), service_(service) {
    // Without a service there is no sign-out to follow; the calls test for it themselves.
    if (!service) return;
    // The next account must not inherit this one's limit.
    connect(service, &ApiService::userStream, this, [this](const std::optional<base::Json>& user) {
        if (!user) deviceLimit_.reset();
    });
}

base::Json DeviceService::listData(const base::Json& devices, bool fromCache, bool withLimit) const {
    base::Json data = base::Json::object();
    // The whole list is described as one page: 3 devices give total 3, offset 0 and limit 3. This
    // "limit" is the page size; the plan's limit goes under "device_limit".
    const auto count = static_cast<std::int64_t>(devices.size());
    data["devices"] = devices;
    data["total"] = count;
    data["offset"] = 0;
    data["limit"] = count;
    // An unknown limit is written as null, which DeviceOperations::limitOf reads as none.
    if (withLimit) data["device_limit"] = deviceLimit_ ? base::Json(*deviceLimit_) : base::Json(nullptr);
    if (fromCache) data["fromCache"] = true;
    return data;
}

std::optional<base::Json> DeviceService::storedDevices() const {
    if (!service_ || !service_->storage()) return std::nullopt;
    const std::optional<std::string> text = service_->storage()->readStoredString("user_devices");
    if (!text) return std::nullopt;
    // Text that doesn't parse, or holds anything but a list of maps, counts as nothing stored.
    auto parsed = base::parseJson(*text);
    if (!parsed || !isListOfMaps(*parsed)) return std::nullopt;
    return *parsed;
}

QCoro::Task<base::Json> DeviceService::fetchDeviceList() {
    QPointer<DeviceService> self(this);
    if (!service_) co_return answerMap(0, "No devices found", listData(base::Json::array(), false, false));
    co_await service_->ensureSessionLoaded();
    if (!self || !service_) co_return answerMap(500, "Failed to fetch devices");
    // The token has to be applied after the session is loaded and before the client is used for
    // the request.
    service_->applySessionToken();
    if (service_->sessionToken()) {
        bool failed = false;
        try {
            DeviceApi api(service_->rootClient());
            const ApiResponse<DeviceList> answer = co_await api.fetchDevices();
            if (!self || !service_) co_return answerMap(500, "Failed to fetch devices");
            // Read after the request, so it reflects the list held now and not the one from before
            // the wait.
            const bool held = !service_->deviceList().empty();
            if (answer.isRateLimited() && held)
                co_return answerMap(429, kRateLimitedText, listData(service_->deviceList(), true, true));
            if (answer.code == 0 && answer.data) {
                base::Json devices = base::Json::array();
                for (const Device& device : answer.data->devices) devices.push_back(device.toJson());
                // Must come before listData below, which reports this member. An answer without a
                // limit keeps the last one.
                if (answer.data->deviceLimit) deviceLimit_ = answer.data->deviceLimit;
                // Held before it is published, so whoever reacts to the publication and reads the
                // service finds the new list.
                service_->storeDeviceList(devices);
                if (!devices.empty() && service_->storage()) {
                    std::string key = "user_devices";
                    std::string text = base::dumpJson(devices);
                    co_await service_->storage()->writeStoredString(std::move(key), std::move(text));
                    if (!self || !service_) co_return answerMap(500, "Failed to fetch devices");
                }
                service_->publishDevices();
                co_return answerMap(0, "Devices retrieved successfully",
                                    listData(service_->deviceList(), false, true));
            }
            // The backend's own code and message are kept, so a caller still sees the failure
            // although the held list comes with it.
            if (held)
                co_return answerMap(answer.code, answer.message,
                                    listData(service_->deviceList(), true, true));
        } catch (const std::exception&) {
            failed = true;
        }
        // Only an exception leads here, such as one thrown by the request. The held list goes
        // first; storage is read only when that is empty, and what it gives is then held and
        // published like a fresh list.
        if (failed && self && service_) {
            if (!service_->deviceList().empty())
                co_return answerMap(0, "Devices retrieved from cache",
                                    listData(service_->deviceList(), true, false));
            if (std::optional<base::Json> stored = storedDevices()) {
                service_->storeDeviceList(*stored);
                service_->publishDevices();
                co_return answerMap(0, "Devices retrieved from cache",
                                    listData(service_->deviceList(), true, true));
            }
        }
    }
    if (!self || !service_) co_return answerMap(500, "Failed to fetch devices");
    // Reached without a token, or when the steps above gave no answer.
    if (!service_->deviceList().empty())
        co_return answerMap(0, "Using cached devices", listData(service_->deviceList(), true, false));
    // Has no "device_limit" key, so loadAction leaves the limit in the account state as it is.
    base::Json empty = base::Json::object();
    empty["devices"] = base::Json::array();
    empty["total"] = 0;
    empty["offset"] = 0;
    empty["limit"] = 50;
    co_return answerMap(0, "No devices found", std::move(empty));
}

QCoro::Task<base::Json> DeviceService::fetchCurrentDevice() {
    QPointer<DeviceService> self(this);
    // loadAction awaits this call, so a successful list load takes at least these 200 ms longer.
    co_await base::sleepFor(base::Millis(kCurrentDeviceDelayMs));
    // No request is made: the first entry of the held list is taken as the current device. The
    // list is tested after the delay because it may change during it.
    if (!self || !service_ || service_->deviceList().empty()) co_return answerMap(404, "No current device");
    co_return answerMap(0, "Current device retrieved", service_->deviceList().front());
}

QCoro::Task<base::Json> DeviceService::removeDeviceBySerial(std::string serial) {
    QPointer<DeviceService> self(this);
    if (!service_) co_return answerMap(401, "Authentication required");
    try {
        co_await service_->ensureSessionLoaded();
        if (!self || !service_) co_return answerMap(500, "Failed to remove device: the session is gone");
        service_->applySessionToken();
        if (!service_->sessionToken()) co_return answerMap(401, "Authentication required");
        DeviceApi api(service_->rootClient());
        const ApiResponse<NoData> answer = co_await api.deleteDevice(serial);
        if (!self || !service_) co_return answerMap(500, "Failed to remove device: the session is gone");
        if (answer.code != 0)
            co_return answerMap(answer.code,
                                answer.message.empty() ? "Failed to remove device" : answer.message);
        // Builds a new array, as erasing from the held list would disturb the loop over it.
        // Entries that are not maps, or have no text serial, are kept; with serials A, B, A,
        // removing A leaves just B.
        base::Json kept = base::Json::array();
        for (const base::Json& device : service_->deviceList()) {
            const auto it = device.is_object() ? device.find("serial") : device.end();
            const bool same = it != device.end() && it->is_string() && it->get<std::string>() == serial;
            if (!same) kept.push_back(device);
        }
        service_->storeDeviceList(std::move(kept));
        service_->publishDevices();
        co_return answerMap(0, "Device removed successfully");
    } catch (const std::exception& error) {
        // The exception ends here as a 500 answer, whose message removeAction raises again as its
        // error.
        co_return answerMap(500, std::string("Failed to remove device: ") + error.what());
    }
}

}  // namespace app
