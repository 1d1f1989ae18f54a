#pragma once
// Request bodies, written with their keys in a fixed order; optional keys only
// when set.
#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace app {

// "name", "serial" and "system" of the session's device information, each ""
// when missing.
struct DeviceFields {
    std::string name;
    std::string serial;
    std::string system;

    static DeviceFields of(const base::Json& deviceInfo);
    void writeTo(base::Json& body) const;
};

struct LoginRequest {
    std::optional<std::string> email;
    std::optional<std::string> username;
    std::string password;
    DeviceFields device;

    base::Json toJson() const;
};

// The silent guest registration sets only the device.
struct RegisterRequest {
    std::optional<std::string> email;
    std::optional<std::string> username;
    std::optional<std::string> password;
    DeviceFields device;
    std::optional<std::string> code;      // the e-mail verification code
    std::optional<std::string> referrer;  // the inviting user's referral code

    base::Json toJson() const;
};

struct ResetPasswordRequest {
    std::string email;
    std::string password;
    DeviceFields device;
    std::optional<std::string> code;

    base::Json toJson() const;
};

struct DeleteAccountRequest {
    std::optional<std::string> email;
    std::optional<std::string> username;
    std::string password;
    DeviceFields device;
    std::optional<std::string> code;

    base::Json toJson() const;
};

struct TicketReply {
    std::string response;
    base::Json toJson() const;
};

struct NewTicketRequest {
    std::string subject;
    std::string content;
    base::Json toJson() const;
};

struct RatingRequest {
    std::int64_t stars = 0;
    base::Json toJson() const;
};

struct DownlineRequest {
    std::int64_t depth = 0;
    base::Json toJson() const;
};

struct BonusClaimRequest {
    std::string name;
    base::Json toJson() const;
};

struct WithdrawalRequest {
    std::string name;
    std::string account;
    std::string address;
    std::string city;
    std::string post;
    std::string targetCurrency;
    base::Json toJson() const;
};

struct CreateOrderRequest {
    std::string productId;
    std::int64_t amount = 1;  // a quantity of plan periods, not money
    base::Json toJson() const;
};

}  // namespace app
