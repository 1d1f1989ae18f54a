/*
 * Reads the membership record with its nested usage block and writes both back. The record's own
 * fields come first, then a second ModelReader covers the usage map.
 */
#include "app/api/models/membership.h"

#include "app/api/models/model_reader.h"

namespace app {

// No field is required here, and readUsageQuota depends on that: it passes a wrapper holding
// nothing but "usage".
Membership Membership::fromJson(const base::Json& json) {
    ModelReader r(json);
    Membership m;
    m.id = r.textForm("id");
    m.status = r.text("status", "inactive");
    m.expiredAt = r.textForm("expired_at");
    m.updatedAt = r.textForm("updated_at");
    m.paid = r.boolean("paid");
    const base::Json* usage = r.find("usage");
    // Without a usage object the quota fields keep their defaults of zero, false and empty, with
    // no failure.
    if (!usage || !usage->is_object()) return m;
    ModelReader u(*usage);
    m.monthBytes = u.truncated("month_bytes");
    m.capBytes = u.truncated("cap_bytes");
    m.showWarning = u.boolean("show_warning");
    m.overQuota = u.boolean("over_quota");
    m.allowedCountries = u.textFormList("allowed_countries");
    m.resetsAt = u.textForm("resets_at");
    return m;
}

base::Json membershipToJson(const Membership& m) {
    // The usage block is written even if the record had none, so its absence comes back as zeros.
    base::Json usage = base::Json::object();
    usage["month_bytes"] = m.monthBytes;
    usage["cap_bytes"] = m.capBytes;
    usage["show_warning"] = m.showWarning;
    usage["over_quota"] = m.overQuota;
    usage["allowed_countries"] = m.allowedCountries;
    usage["resets_at"] = m.resetsAt;
    base::Json j = base::Json::object();
    j["id"] = m.id;
    j["status"] = m.status;
    j["expired_at"] = m.expiredAt;
    j["updated_at"] = m.updatedAt;
    j["paid"] = m.paid;
    j["usage"] = std::move(usage);
    return j;
}

}  // namespace app
