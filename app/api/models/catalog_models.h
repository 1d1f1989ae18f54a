#pragma once
// Servers, plans and the wallet.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/model_time.h"
#include "base/json.h"

namespace app {

// An entry of the public server list.
struct Server {
    std::int64_t id = 0;
    std::string zone;
    std::string addr;
    std::string city;
    std::string country;
    std::string status = "active";
    bool premium = false;
    DateTime createdAt;
    DateTime updatedAt;

    static Server fromJson(const base::Json& json);
    base::Json toJson() const;
};

// A plan offered in the shop.
struct Product {
    std::string id;
    std::string name;
    std::int64_t price = 0;                     // cents
    std::optional<std::int64_t> originalPrice;  // cents; written as null when none
    double period = 0.0;
    std::string status = "active";
    DateTime createdAt;
    DateTime updatedAt;

    static Product fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct ProductList {
    std::vector<Product> products;

    // A bare array, or an object with the plans under "products" (else "data").
    static ProductList fromJson(const base::Json& json);
};

// The wallet's balance.
struct WalletInfo {
    std::string id;
    std::int64_t balance = 0;           // cents
    std::int64_t heldBalance = 0;       // cents
    std::int64_t availableBalance = 0;  // cents
    std::optional<DateTime> nextAvailableAt;
    std::string currency;
    std::string status;

    static WalletInfo fromJson(const base::Json& json);
};

// The wallet's movements; each transaction is kept as the backend sent it.
struct WalletTransactions {
    std::string walletId;
    std::int64_t balance = 0;  // cents
    std::string currency;
    std::vector<base::Json> transactions;

    static WalletTransactions fromJson(const base::Json& json);
};

}  // namespace app
