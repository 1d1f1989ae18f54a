#pragma once
// The paid period and usage quota of GET /member. Its times stay texts; the
// membership operations read them when they need an instant.
#include <cstdint>
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

struct Membership {
    std::string id;
    std::string status = "inactive";
    std::string expiredAt;
    std::string updatedAt;
    bool paid = false;
    // Read only from the map under "usage".
    std::int64_t monthBytes = 0;  // bytes used this period
    std::int64_t capBytes = 0;    // bytes allowed
    bool showWarning = false;
    bool overQuota = false;
    std::vector<std::string> allowedCountries;
    std::string resetsAt;

    static Membership fromJson(const base::Json& json);
};

// {"id", "status", "expired_at", "updated_at", "paid", "usage": {...}}.
base::Json membershipToJson(const Membership& membership);

}  // namespace app
