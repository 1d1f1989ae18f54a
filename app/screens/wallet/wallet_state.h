#pragma once
// The wallet's data as the screens read it: the wallet and its transactions and
// the held and available parts of the balance (the balance itself is the user
// record's, which the API provider reads). All of it belongs to the signed-in user.
#include "base/json.h"

#include <cstdint>
#include <string>

namespace app {

struct WalletState {
    std::string walletId;
    base::Json walletTransactions = base::Json::array();
    std::int64_t heldBalance = 0;       // cents
    std::int64_t availableBalance = 0;  // cents
};

}  // namespace app
