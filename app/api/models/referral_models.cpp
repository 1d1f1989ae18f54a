/*
 * Converts referral, commission and bonus records between backend JSON and structs, under the same
 * keys in both directions. A fromJson reads its fields through a ModelReader, and the container
 * types hand their items to the item type's fromJson; toJson nests in the same way. Nothing here
 * catches an exception, so an error that the reading helpers let through reaches the caller and no
 * partly filled record is returned.
 */
#include "app/api/models/referral_models.h"

#include <algorithm>

#include "app/api/models/model_reader.h"
#include "app/foundation/errors.h"

namespace app {

AffiliateInfo AffiliateInfo::fromJson(const base::Json& json) {
    ModelReader r(json);
    // The seven keys are checked before the first field is read, so a missing one is reported by
    // name instead of being covered by a reader default. The first one missing in this order is
    // named: without "tier" and "status" the message ends in "tier".
    for (const char* key : {"id", "code", "tier", "total_count", "total_commission", "status", "created_at"})
        if (!r.has(key)) throw AppException(std::string("API missing required field: ") + key);
    AffiliateInfo a;
    a.id = r.integer("id");
    a.code = r.text("code");
    a.tier = r.integer("tier");
    a.totalCount = r.integer("total_count");
    a.totalCommission = r.integer("total_commission");
    a.status = r.text("status");
    r.text("created_at");  // must be a text
    a.createdAt = r.utcTime("created_at");
    return a;
}

// Writes each of the seven keys that fromJson demands; leaving one out here would make the result
// unreadable to it.
base::Json AffiliateInfo::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["code"] = code;
    j["tier"] = tier;
    j["total_count"] = totalCount;
    j["total_commission"] = totalCommission;
    j["status"] = status;
    j["created_at"] = createdAt.toIso8601();
    return j;
}

DownlineMember DownlineMember::fromJson(const base::Json& json) {
    ModelReader r(json);
    DownlineMember m;
    m.id = r.integer("id");
    m.code = r.text("code");
    m.userId = r.textForm("user_id");
    m.referrerId = r.optionalTextForm("referrer_id");
    m.count = r.integer("count");
    m.commission = r.integer("commission");
    m.status = r.text("status", "active");
    // An empty creation time skips utcTime and leaves the field none. "updated_at" below has no
    // such guard.
    if (!r.textForm("created_at").empty()) m.createdAt = r.utcTime("created_at");
    m.updatedAt = r.utcTime("updated_at");
    return m;
}

base::Json DownlineMember::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["code"] = code;
    j["user_id"] = userId;
    putIfSet(j, "referrer_id", referrerId);
    j["count"] = count;
    j["commission"] = commission;
    j["status"] = status;
    // A missing time is written as an explicit null, so the key is present in the output either
    // way.
    j["created_at"] = createdAt ? base::Json(createdAt->toIso8601()) : base::Json(nullptr);
    j["updated_at"] = updatedAt.toIso8601();
    return j;
}

Downline Downline::fromJson(const base::Json& json) {
    ModelReader r(json);
    Downline d;
    // Taken as sent and not compared with the number of lists read below, so the two can differ.
    d.levels = r.integer("levels");
    for (const auto& level : r.array("downline")) {
        // A null level keeps its place as an empty list, because the position gives the level. In
        // [[a], null, [b]] member b stays at index 2, which is level 3; skipping the null would
        // move b to level 2.
        if (level.is_null()) {
            d.downline.emplace_back();
            continue;
        }
        if (!level.is_array()) throwTypeFailure("a level of \"downline\" is not a list");
        d.downline.push_back(readRecords(level, &DownlineMember::fromJson, "downline"));
    }
    return d;
}

base::Json Downline::toJson() const {
    base::Json levelsJson = base::Json::array();
    // Empty levels are written as [] to keep the positions, so a level that was read as null comes
    // back as an empty list.
    for (const auto& level : downline) {
        base::Json members = base::Json::array();
        for (const auto& member : level) members.push_back(member.toJson());
        levelsJson.push_back(std::move(members));
    }
    base::Json j = base::Json::object();
    j["levels"] = levels;
    j["downline"] = std::move(levelsJson);
    return j;
}

namespace {
// JSON object keys are texts, so the level number has to be parsed out of the key. A key that is
// no integer throws, which ends the reading of the whole statistics record.
std::int64_t levelOf(const std::string& key) {
    auto level = parseDecimalInteger(key);
    if (!level) throw FormatException("\"by_distance\": invalid level: " + key);
    return *level;
}
}  // namespace

CommissionStats CommissionStats::fromJson(const base::Json& json) {
    ModelReader r(json);
    CommissionStats s;
    s.totalEarned = r.integer("total_earned");
    s.thisMonth = r.integer("this_month");
    s.totalCount = r.integer("total_count");
    s.totalCommission = r.integer("total_commission");
    // Kept in a local because items() iterates over this object, which must outlive the loop. If
    // it is not an object, the list of levels stays empty.
    const base::Json byDistance = r.object("by_distance");
    if (byDistance.is_object()) {
        ModelReader levels(byDistance);
        for (const auto& [key, value] : byDistance.items()) {
            const std::int64_t level = levelOf(key);
            // Looked up by the key's original text, not by the parsed number, and read through a
            // ModelReader like the totals above.
            const std::int64_t amount = levels.integer(key.c_str());
            // If two keys parse to the same level, the later amount replaces the earlier one, but
            // the entry keeps its first position. Amounts 50 for level 2, 30 for level 1 and then
            // 70 for level 2 leave (2, 70), (1, 30).
            auto same = std::find_if(s.byDistance.begin(), s.byDistance.end(),
                                     [level](const auto& entry) { return entry.first == level; });
            if (same != s.byDistance.end())
                same->second = amount;
            else
                s.byDistance.emplace_back(level, amount);
        }
    }
    return s;
}

base::Json CommissionStats::toJson() const {
    base::Json levels = base::Json::object();
    for (const auto& [level, amount] : byDistance) levels[std::to_string(level)] = amount;
    base::Json j = base::Json::object();
    j["total_earned"] = totalEarned;
    j["this_month"] = thisMonth;
    j["total_count"] = totalCount;
    j["total_commission"] = totalCommission;
    j["by_distance"] = std::move(levels);
    return j;
}

CommissionRecord CommissionRecord::fromJson(const base::Json& json) {
    ModelReader r(json);
    CommissionRecord c;
    c.id = r.integer("id");
    c.affId = r.integer("aff_id");
    c.srcId = r.integer("src_id");
    c.amount = r.integer("amount");
    c.distance = r.integer("distance");
    c.createdAt = r.utcTime("created_at");
    return c;
}

base::Json CommissionRecord::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["aff_id"] = affId;
    j["src_id"] = srcId;
    j["amount"] = amount;
    j["distance"] = distance;
    j["created_at"] = createdAt.toIso8601();
    return j;
}

CommissionHistory CommissionHistory::fromJson(const base::Json& json) {
    ModelReader r(json);
    CommissionHistory h;
    // The total is the backend's own number, not a count of the records below, so it may differ
    // from the size of the list.
    h.total = r.integer("total");
    h.commissions = r.records("commissions", &CommissionRecord::fromJson);
    return h;
}

base::Json CommissionHistory::toJson() const {
    base::Json list = base::Json::array();
    for (const auto& record : commissions) list.push_back(record.toJson());
    base::Json j = base::Json::object();
    j["total"] = total;
    j["commissions"] = std::move(list);
    return j;
}

Bonus Bonus::fromJson(const base::Json& json) {
    ModelReader r(json);
    Bonus b;
    b.name = r.text("name");
    b.days = r.real("days");
    b.available = r.optionalBoolean("available");
    b.claimed = r.optionalBoolean("claimed");
    b.reason = r.optionalText("reason");
    return b;
}

// "available", "claimed" and "reason" are optional, so a flag the backend did not give stays
// distinct from one it gave as false.
base::Json Bonus::toJson() const {
    base::Json j = base::Json::object();
    j["name"] = name;
    j["days"] = days;
    putIfSet(j, "available", available);
    putIfSet(j, "claimed", claimed);
    putIfSet(j, "reason", reason);
    return j;
}

}  // namespace app
