#pragma once
// The shop's data as the screens read it: the plans and bonuses of the public
// data, the user's orders and the order list's filter.
#include "app/api/models/catalog_models.h"
#include "app/api/models/referral_models.h"
#include "base/json.h"

#include <string>
#include <vector>

namespace app {

struct ShopState {
    std::vector<Product> products;
    std::vector<Bonus> bonuses;
    bool bonusesLoading = false;
    bool bonusesLoadedOnce = false;
    // The user's order maps, as the session publishes them.
    base::Json orders = base::Json::array();
    std::string orderFilter = "all";
};

// The plans and bonuses as the cache and the views keep them: one map per item.
base::Json productsJson(const std::vector<Product>& products);
base::Json bonusesJson(const std::vector<Bonus>& bonuses);

}  // namespace app
