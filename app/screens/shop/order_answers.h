#pragma once
// The service halves of the order history: the user's orders with the last
// fetched list standing in when the backend cannot answer, and the cancel of a
// pending order. Each answers {code, message, data} and never fails.
#include <QCoro/QCoroTask>
#include <string>

#include "base/json.h"

namespace app {

class ApiService;

// GET /order, always the whole list: data {orders, total, offset 0, limit 50}
// (with "fromCache": true when the cached list stands in).
QCoro::Task<base::Json> getOrders(ApiService& service);
// DELETE /order/{id}. Only a success marks the cached order "cancelled"; a
// refusal, a failed request or a missing token answers its failure and changes
// nothing here.
QCoro::Task<base::Json> cancelOrder(ApiService& service, std::string id);

}  // namespace app
