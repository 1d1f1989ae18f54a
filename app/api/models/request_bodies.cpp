/*
 * Builds the JSON bodies of requests from plain structs, in one direction only. Device data takes
 * two steps: DeviceFields::of picks three texts out of the device information, and the login,
 * registration, password reset and account deletion bodies merge them in through writeTo. No
 * values are validated here, so the caller must fill the structs properly.
 */
#include "app/api/models/request_bodies.h"

#include "app/api/models/model_reader.h"

namespace app {

DeviceFields DeviceFields::of(const base::Json& deviceInfo) {
    auto textAt = [&deviceInfo](const char* key) -> std::string {
        if (!deviceInfo.is_object()) return "";
        auto it = deviceInfo.find(key);
        // Only a JSON text is taken: a "serial" of 123 gives "", not "123".
        return it != deviceInfo.end() && it->is_string() ? it->get<std::string>() : "";
    };
    return {textAt("name"), textAt("serial"), textAt("system")};
}

// Adds the keys at the top level of the caller's object, not in a nested one, so a body that uses
// writeTo must not have its own "name", "serial" or "system".
void DeviceFields::writeTo(base::Json& body) const {
    body["name"] = name;
    body["serial"] = serial;
    body["system"] = system;
}

// Whichever of e-mail and username is set goes out, and both do if both are set.
base::Json LoginRequest::toJson() const {
    base::Json j = base::Json::object();
    putIfSet(j, "email", email);
    putIfSet(j, "username", username);
    j["password"] = password;
    device.writeTo(j);
    return j;
}

base::Json RegisterRequest::toJson() const {
    base::Json j = base::Json::object();
    putIfSet(j, "email", email);
    putIfSet(j, "username", username);
    putIfSet(j, "password", password);
    device.writeTo(j);
    putIfSet(j, "code", code);
    putIfSet(j, "referrer", referrer);
    return j;
}

base::Json ResetPasswordRequest::toJson() const {
    base::Json j = base::Json::object();
    j["email"] = email;
    j["password"] = password;
    device.writeTo(j);
    putIfSet(j, "code", code);
    return j;
}

base::Json DeleteAccountRequest::toJson() const {
    base::Json j = base::Json::object();
    putIfSet(j, "email", email);
    putIfSet(j, "username", username);
    j["password"] = password;
    device.writeTo(j);
    putIfSet(j, "code", code);
    return j;
}

// The double braces matter: a list holding one key-value pair becomes an object, while single
// braces would give the array ["response", text].
base::Json TicketReply::toJson() const { return {{"response", response}}; }

base::Json NewTicketRequest::toJson() const {
    base::Json j = base::Json::object();
    j["subject"] = subject;
    j["content"] = content;
    return j;
}

base::Json RatingRequest::toJson() const { return {{"stars", stars}}; }

base::Json DownlineRequest::toJson() const { return {{"depth", depth}}; }

base::Json BonusClaimRequest::toJson() const { return {{"name", name}}; }

base::Json WithdrawalRequest::toJson() const {
    base::Json j = base::Json::object();
    j["name"] = name;
    j["account"] = account;
    j["address"] = address;
    j["city"] = city;
    j["post"] = post;
    j["target_currency"] = targetCurrency;
    return j;
}

base::Json CreateOrderRequest::toJson() const {
    base::Json j = base::Json::object();
    j["product_id"] = productId;
    j["amount"] = amount;
    return j;
}

}  // namespace app
