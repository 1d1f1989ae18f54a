#pragma once
// What the checkout routes and the card processor keep between calls: the
// methods and card key every new order offers, the promotion codes, the
// statuses a test lines up for the payment checks, and the card tokens issued
// and not yet spent.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kestrune/settings.h"

namespace devbackend {

struct CheckoutBook {
    // Offered by each new order, in this order.
    std::vector<std::string> paymentMethods{"balance", "card", "alipay", "wechat_pay"};
    // The full publishable key; an order carries it without the prefix, in Base64.
    std::string publishableKey = std::string(settings::kCardKeyPrefix) + "51KestruneDevelopment";
    // Code -> discount percent.
    std::map<std::string, int> promoCodes{{"SAVE15OK", 15}, {"HALF50OK", 50}, {"FREE100X", 100}};
    // The status each PUT /confirm/payment of a waiting payment reports next;
    // when none is lined up the payment succeeds.
    std::deque<std::string> checkStatuses;
    // Order id -> the methods it offered.
    std::map<std::string, std::vector<std::string>> offeredMethods;
    // Issued by POST /v1/tokens; a payment spends one.
    std::set<std::string> cardTokens;
};

}  // namespace devbackend
