#pragma once
// The service answers of the public data that the provider's refresh loads:
// plans, bonuses, the referral rule and the legal documents. Each answers
// {code, message, data} and never fails.
#include "base/json.h"

#include <QCoro/QCoroTask>

namespace app {

class ApiService;

// data: the list of plan maps.
QCoro::Task<base::Json> getProducts(ApiService& service);
// data: the list of bonus maps; the user's own list (GET /bonus) when signed in,
// else the public one (POST /public/bonus).
QCoro::Task<base::Json> getBonuses(ApiService& service, bool signedIn);
// data: the referral rule object.
QCoro::Task<base::Json> getReferralRule(ApiService& service);
// data: the legal document map.
QCoro::Task<base::Json> getLegalDocument(ApiService& service);

}  // namespace app
