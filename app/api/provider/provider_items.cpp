/*
 * Stateless helpers for notices, rates, device entries and bonuses, each working on what it is
 * passed. recentBonusStatusList walks the service's stored status from its time down to the array
 * and gives none at the first check that fails; what it returns is a copy, independent of the
 * service.
 */
#include "app/api/provider/provider_items.h"

#include <cmath>

#include "app/api/models/model_reader.h"
#include "app/api/service/api_service.h"
#include "base/timers.h"

namespace app {

namespace {
constexpr std::int64_t kRecentBonusStatusMs = 30'000;
}  // namespace

Notice noticeFromMap(const base::Json& map) {
    base::Json copy = base::Json::object();
    // Anything but an object leaves the copy empty, so fromJson meets missing fields rather than a
    // wrong type.
    if (map.is_object())
        for (const auto& [key, value] : map.items()) copy[key] = value;
    return Notice::fromJson(copy);
}

bool isCompleteNotice(const Notice& n) { return !n.id.empty() && !n.title.empty() && !n.content.empty(); }
bool isUnreadNotice(const Notice& n) { return !n.isRead; }
Notice asReadNotice(const Notice& n) { return n.isRead ? n : copyNoticeAsRead(n); }
bool hasNoticeId(const Notice& n, const std::string& id) { return n.id == id; }

base::Json asJsonObject(const base::Json& item) { return item.is_object() ? item : base::Json::object(); }

double toReal(const base::Json& value) {
    if (!value.is_number()) throwTypeFailure("a rate is not a number");
    return value.get<double>();
}

// 0.125 becomes 12.5 and then 13; -0.125 becomes -13.
std::int64_t toWholePercent(double rate) { return static_cast<std::int64_t>(std::llround(rate * 100.0)); }

bool hasDeviceSerial(const base::Json& device, const std::string& serial) {
    if (!device.is_object()) return false;
    auto it = device.find("serial");
    // end() is tested first, since an entry without a serial has nothing to dereference.
    return it != device.end() && base::textOf(*it) == serial;
}

std::optional<base::Json> recentBonusStatusList(const ApiService& service) {
    if (!service.bonusStatusAtMs() || !service.bonusStatus()) return std::nullopt;
    // An age of exactly 30,000 ms still passes; 30,001 gives none.
    if (base::Timers::instance().wallMs() - *service.bonusStatusAtMs() > kRecentBonusStatusMs)
        return std::nullopt;
    const base::Json& status = *service.bonusStatus();
    if (!status.is_object()) return std::nullopt;
    auto data = status.find("data");
    if (data == status.end() || !data->is_object()) return std::nullopt;
    auto bonuses = data->find("bonuses");
    if (bonuses == data->end() || !bonuses->is_array()) return std::nullopt;
    base::Json list = base::Json::array();
    for (const base::Json& item : *bonuses) {
        // A bad element raises rather than being skipped, so a returned list is as long as the
        // stored one.
        if (!item.is_object()) throwItemNotObject("bonuses");
        list.push_back(item);
    }
    return list;
}

}  // namespace app
