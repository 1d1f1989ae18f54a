#pragma once
// The wallet's data as the screens read it: the wallet and its transactions and
// the total, held and available balance. All of it belongs to the signed-in user.
#include <cstdint>
#include <string>

#include "base/json.h"

namespace app {

struct WalletState {
    std::int64_t totalBalance = 0;  // cents
    std::string walletId;
    base::Json walletTransactions = base::Json::array();
    std::int64_t heldBalance = 0;       // cents
    std::int64_t availableBalance = 0;  // cents
};

}  // namespace app
