/*
 * Readies the backend client for a checkout step and decodes the card key of an order. The token
 * is copied out before the wait, so the provider is not needed afterwards.
 */
#include "app/screens/shop/checkout/checkout_client.h"

#include <stdexcept>

#include "app/api/discovery/endpoint_discovery.h"
#include "app/api/provider/api_provider.h"
#include "app/api/root_client.h"
#include "base/base64.h"
#include "kestrune/settings.h"

namespace app {

QCoro::Task<CheckoutClientState> prepareCheckoutClient(QPointer<ApiProvider> provider) {
    if (!provider) co_return CheckoutClientState::noProvider;
    std::optional<std::string> token = provider->authTokenOf();
    if (!token || token->empty()) co_return CheckoutClientState::noToken;
    co_await readyRootClient(std::move(token));
    co_return CheckoutClientState::ready;
}

std::optional<std::string> publishableKeyOf(const Order& order) {
    if (!order.pk) return std::nullopt;
    const auto bytes = base::base64Decode(*order.pk);
    // A key that is present but unreadable throws, unlike a missing one, so the caller can tell
    // the two apart.
    if (!bytes) throw std::runtime_error("FormatException: the card key is not Base64");
    if (!base::isValidUtf8(*bytes)) throw std::runtime_error("FormatException: the card key is not UTF-8");
    return std::string(settings::kCardKeyPrefix) + *bytes;
}

}  // namespace app
