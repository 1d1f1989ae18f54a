#pragma once
// The service answers of the public data that the provider's refresh loads
// besides the shop's plans and bonuses (the shop's data loads those): the
// referral rule and the legal documents. Each answers {code, message, data} and
// never fails.
#include <QCoro/QCoroTask>

#include "base/json.h"

namespace app {

class ApiService;

// data: the referral rule object.
QCoro::Task<base::Json> getReferralRule(ApiService& service);
// data: the legal document map.
QCoro::Task<base::Json> getLegalDocument(ApiService& service);

}  // namespace app
