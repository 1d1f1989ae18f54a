#pragma once
// Small list and item steps of the provider's area operations, and the test
// over ApiService's bonus status they use.
#include <cstdint>
#include <optional>
#include <string>

#include "app/api/models/support_models.h"
#include "base/json.h"

namespace app {

class ApiService;

// A notice read from a copy of the map (a wrong-typed field raises a type failure).
Notice noticeFromMap(const base::Json& map);
// Id, title and content all non-empty: the only notices the list keeps.
bool isCompleteNotice(const Notice& notice);
bool isUnreadNotice(const Notice& notice);
// An unread notice becomes its read copy; a read one is returned unchanged.
Notice asReadNotice(const Notice& notice);
bool hasNoticeId(const Notice& notice, const std::string& id);

// An object is kept as it is; anything else becomes an empty object.
base::Json asJsonObject(const base::Json& item);
// A number as a real; anything else raises a type failure.
double toReal(const base::Json& value);
// A rate times 100, rounded half away from zero.
std::int64_t toWholePercent(double rate);
// The device entry's "serial", in its text form, equals `serial`.
bool hasDeviceSerial(const base::Json& device, const std::string& serial);

// The bonuses of ApiService's bonus status when it was stored at most 30 s ago
// and its "data" holds a "bonuses" array (each element must be an object); else none.
std::optional<base::Json> recentBonusStatusList(const ApiService& service);

}  // namespace app
