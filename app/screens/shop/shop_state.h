#pragma once
// The shop's data as the screens read it: the plans and bonuses of the public
// data, the user's orders and the order list's filter.
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

struct ShopState {
    // The plan maps in the backend's order, and the bonus maps, as answered:
    // the shop's cards read fields the typed models leave out.
    base::Json products = base::Json::array();
    base::Json bonuses = base::Json::array();
    bool bonusesLoading = false;
    bool bonusesLoadedOnce = false;
    // The last load of each list failed (the shop then offers a retry over an empty list).
    bool productsFailed = false;
    bool bonusesFailed = false;
    // The user's order maps, as the session publishes them.
    base::Json orders = base::Json::array();
    std::string orderFilter = "all";
};

}  // namespace app
