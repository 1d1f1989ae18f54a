#pragma once
// The one request that carries card data: the card goes form-encoded to the
// card processor's token endpoint and comes back as a one-time card token. It
// goes on a client of its own, outside the API's request pipeline and network
// log, follows no redirect, is sent at most once and waits at most 30 s. The log
// names the card only by its last four digits.
#include <QCoro/QCoroTask>
#include <QUrl>
#include <optional>
#include <string>
#include <string_view>

#include "app/screens/shop/checkout/card_form.h"

namespace app {

inline constexpr const char* kCardTokenPath = "/v1/tokens";

// The user texts of the failures, from the catalogue.
struct CardTokenTexts {
    std::string cardUnavailable;  // no publishable key, or no usable endpoint
    std::string invalidExpiry;
    std::string cardFailed;
};

// A token, or the message the checkout fails with.
struct CardTokenOutcome {
    std::optional<std::string> token;
    std::string message;
};

// `base` with the token path; none unless it is https, or http to 127.0.0.1 in
// a development build.
std::optional<QUrl> cardTokenEndpoint(std::string_view base, bool developmentBuild);
// The build's setting; a development build is one that reaches the development backend.
std::optional<QUrl> cardTokenEndpoint();

// The form body, fields in the processor's order; a two-digit year gets "20"
// in front. None when the expiry does not split at "/" into two parts.
std::optional<std::string> cardTokenForm(const CardDetails& card);

QCoro::Task<CardTokenOutcome> createStripeToken(std::optional<std::string> publishableKey, CardDetails card,
                                                CardTokenTexts texts);

}  // namespace app
