/*
 * Converts the account records between backend JSON and structs. Each fromJson wraps its JSON in a
 * ModelReader, which supplies defaults for absent fields and throws on wrong types, so one bad
 * field fails the whole record. User nests a UserDevice, while DeviceList builds its entries
 * through Device::fromJson. The two device types read their times by different rules, so their
 * readers are not interchangeable.
 */
#include "app/api/models/account_models.h"

#include "app/api/models/model_reader.h"

namespace app {

UserDevice UserDevice::fromJson(const base::Json& json) {
    ModelReader r(json);
    UserDevice d;
    // The id is taken in its text form, so a backend id of 42 becomes "42"; the other texts,
    // user_id included, must already be JSON strings.
    d.id = r.textForm("id");
    d.name = r.text("name");
    d.serial = r.text("serial");
    d.system = r.text("system");
    d.status = r.text("status");
    d.address = r.text("address");
    d.userId = r.text("user_id");
    d.createdAt = r.plainTime("created_at");
    d.updatedAt = r.plainTime("updated_at");
    return d;
}

base::Json UserDevice::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["name"] = name;
    j["serial"] = serial;
    j["system"] = system;
    j["status"] = status;
    j["address"] = address;
    j["user_id"] = userId;
    // A time read without a zone is written without the final "Z", so reading it back still treats
    // it as local time.
    j["created_at"] = createdAt.toIso8601();
    j["updated_at"] = updatedAt.toIso8601();
    return j;
}

User User::fromJson(const base::Json& json) {
    ModelReader r(json);
    User u;
    u.id = r.textForm("id");
    u.email = r.text("email");
    u.username = r.optionalText("username");
    u.code = r.optionalText("code");
    u.status = r.text("status", "active");
    // An absent or null device comes back as null and leaves the field unset; a device of the
    // wrong type fails the whole user.
    if (base::Json device = r.object("device"); !device.is_null()) u.device = UserDevice::fromJson(device);
    u.createdAt = r.plainTime("created_at");
    u.updatedAt = r.plainTime("updated_at");
    return u;
}

base::Json User::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["email"] = email;
    // Unset values leave their key out instead of writing null, and fromJson reads the missing key
    // as unset again.
    putIfSet(j, "username", username);
    putIfSet(j, "code", code);
    j["status"] = status;
    if (device) j["device"] = device->toJson();
    j["created_at"] = createdAt.toIso8601();
    j["updated_at"] = updatedAt.toIso8601();
    return j;
}

Device Device::fromJson(const base::Json& json) {
    ModelReader r(json);
    Device d;
    d.id = r.textForm("id");
    d.userId = r.textForm("user_id");
    d.name = r.text("name");
    d.serial = r.text("serial");
    d.system = r.text("system");
    // A time without a zone is taken as UTC here, whereas UserDevice takes the same text as local
    // time.
    d.createdAt = r.utcTime("created_at");
    d.updatedAt = r.utcTime("updated_at");
    return d;
}

base::Json Device::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["user_id"] = userId;
    j["name"] = name;
    j["serial"] = serial;
    j["system"] = system;
    j["created_at"] = createdAt.toIso8601();
    j["updated_at"] = updatedAt.toIso8601();
    return j;
}

namespace {
// A number loses its fraction; any other value is read as a decimal text.
std::optional<std::int64_t> deviceLimitOf(const base::Json& v) {
    // The fraction goes before the range check: 5.9 gives 5, but 0.5 becomes 0 and then counts as
    // none. The text "3" gives 3, while "3.5" is no decimal integer and gives none.
    const std::optional<std::int64_t> limit =
        v.is_number() ? std::optional(truncateNumber(v)) : parseDecimalInteger(base::textOf(v));
    if (limit && *limit <= 0) return std::nullopt;
    return limit;
}
}  // namespace

DeviceList DeviceList::fromJson(const base::Json& json) {
    DeviceList list;
    if (json.is_array()) {
        // The bare array form has no place for a limit, so deviceLimit stays unset. One entry that
        // is not an object fails the whole list.
        list.devices = readRecords(json, &Device::fromJson, "devices");
        return list;
    }
    if (!json.is_object()) return list;
    ModelReader r(json);
    list.devices = r.records("devices", &Device::fromJson);
    if (const base::Json* limit = r.find("device_limit")) list.deviceLimit = deviceLimitOf(*limit);
    r.optionalInteger("total");  // checked, not kept
    return list;
}

AuthResult AuthResult::fromJson(const base::Json& json) {
    ModelReader r(json);
    // A missing id or token gives an empty text, not a failure.
    return {r.textForm("id"), r.text("token")};
}

base::Json AuthResult::toJson() const {
    base::Json j = base::Json::object();
    j["id"] = id;
    j["token"] = token;
    return j;
}

}  // namespace app
