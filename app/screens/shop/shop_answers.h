#pragma once
// The service halves of the shop's plan and bonus operations: each answers
// {code, status ("success" or "error"), message, data} and never fails.
#include <QCoro/QCoroTask>
#include <string>

#include "base/json.h"

namespace app {

class ApiService;

// POST /public/product: data is the list of plan maps ([] on any failure).
QCoro::Task<base::Json> getShopProducts(ApiService& service);
// The user's own bonuses (GET /bonus) with a session token, else the public
// list (POST /public/bonus): data is the list of bonus maps ([] on failure).
QCoro::Task<base::Json> fetchBonuses(ApiService& service);
// POST /bonus {"name"}; 401 "Not authenticated" without a token, nothing sent.
QCoro::Task<base::Json> requestBonusClaim(ApiService& service, std::string name);

// GET /public/rule without sign-in: data is the answer's data object as sent.
QCoro::Task<base::Json> fetchPublicRuleData(ApiService& service);

// A copy of `list`'s objects; an item that is not an object becomes {}. Not a list: [].
base::Json objectItems(const base::Json& list);

}  // namespace app
