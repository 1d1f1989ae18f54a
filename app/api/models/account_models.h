#pragma once
// The account records: the signed-in user, its bound device, the device list
// and the answer of sign-in and registration.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/model_time.h"
#include "base/json.h"

namespace app {

// The device bound to the account. Its times are read as written (a text
// without zone is local time).
struct UserDevice {
    std::string id;
    std::string name;
    std::string serial;
    std::string system;
    std::string status;
    std::string address;
    std::string userId;
    DateTime createdAt;
    DateTime updatedAt;

    static UserDevice fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct User {
    std::string id;
    std::string email;
    std::optional<std::string> username;
    std::optional<std::string> code;
    std::string status = "active";  // "guest" marks a silent guest account
    std::optional<UserDevice> device;
    DateTime createdAt;
    DateTime updatedAt;

    static User fromJson(const base::Json& json);
    base::Json toJson() const;
};

// An entry of the device list.
struct Device {
    std::string id;
    std::string userId;
    std::string name;
    std::string serial;
    std::string system;
    DateTime createdAt;
    DateTime updatedAt;

    static Device fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct DeviceList {
    std::vector<Device> devices;
    std::optional<std::int64_t> deviceLimit;  // none unless above 0

    // A bare array, or an object with "devices" and "device_limit"; anything
    // else is an empty list.
    static DeviceList fromJson(const base::Json& json);
};

struct AuthResult {
    std::string id;
    std::string token;

    static AuthResult fromJson(const base::Json& json);
    base::Json toJson() const;
};

}  // namespace app
