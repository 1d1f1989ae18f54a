#pragma once
// What each checkout step does before its backend call, and the card key an
// order carries. The checkout calls the endpoint classes over RootClient
// directly with the signed-in user's token, not through ApiService.
#include <QCoro/QCoroTask>
#include <QPointer>
#include <optional>
#include <string>

#include "app/api/models/order.h"

namespace app {

class ApiProvider;

enum class CheckoutClientState { ready, noProvider, noToken };

// Takes the provider's bearer token (nothing is sent without one), waits for
// endpoint discovery when RootClient has no base URL, then sets the token and
// the room identifier on RootClient.
QCoro::Task<CheckoutClientState> prepareCheckoutClient(QPointer<ApiProvider> provider);

// The order's "pk" decoded (strict Base64, then strict UTF-8) with the card
// processor's publishable-key prefix put in front; none when the order has no
// "pk". Throws std::runtime_error when "pk" does not decode.
std::optional<std::string> publishableKeyOf(const Order& order);

}  // namespace app
