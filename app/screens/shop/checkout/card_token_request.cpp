/*
 * Exchanges card details for a one-time token in a single POST. createStripeToken() settles
 * everything that can fail locally first, namely the key, the endpoint and the expiry, and only
 * then sends the form on its own client. What comes back is sorted into a token or a message for
 * the user: transport failures, answers that are not a JSON object, and the processor's own errors
 * each end in an outcome without a token.
 */
#include "app/screens/shop/checkout/card_token_request.h"

#include <QByteArray>
#include <vector>

#include "app/api/pooled_http_client.h"
#include "base/json.h"
#include "base/log.h"
#include "kestrune/settings.h"

namespace app {

namespace {

constexpr const char* kCardTokenRequestTag = "Payment";
constexpr base::Millis kTokenTimeout{30000};

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Gives one part more than there are slashes, so never an empty list: "12/30" gives two, "1230"
// one and "1/2/3" three. The parts are views into `text`, which has to outlive them.
std::vector<std::string_view> splitAtSlash(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto slash = text.find('/', start);
        parts.push_back(
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

std::string formEncode(std::string_view text) {
    // fromRawData() does not copy the characters; that holds here because the encoded copy is made
    // within the same expression. A space becomes %20 and an ampersand %26, so a value cannot end
    // its field early.
    return QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()))
        .toPercentEncoding()
        .toStdString();
}

// With fewer than four digits nothing of the number is returned, as the "last four" would be all
// of it.
std::string lastFourOf(const std::string& digits) {
    return digits.size() < 4 ? std::string("****") : digits.substr(digits.size() - 4);
}

void logFailure(std::string_view text) {
    base::logDebug(kCardTokenRequestTag, std::string("createStripeToken error: ") + std::string(text));
}

CardTokenOutcome failed(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

std::optional<QUrl> cardTokenEndpoint(std::string_view base, bool developmentBuild) {
    const QUrl url(QString::fromUtf8(base.data(), static_cast<qsizetype>(base.size())));
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == "https";
    // Plain http needs all three conditions, and the host is compared as text: "localhost" does
    // not pass.
    const bool localPlain = scheme == "http" && developmentBuild && url.host() == "127.0.0.1";
    if (!secure && !localPlain) return std::nullopt;
    QUrl endpoint = url;
    // The path, query and fragment of the base are replaced, not extended; just its scheme, host
    // and port carry over.
    endpoint.setPath(QString::fromUtf8(kCardTokenPath));
    endpoint.setQuery(QString());
    endpoint.setFragment(QString());
    return endpoint;
}

std::optional<QUrl> cardTokenEndpoint() {
    return cardTokenEndpoint(settings::kCardProcessorUrl, settings::kDevbackendPort > 0);
}

std::optional<std::string> cardTokenForm(const CardDetails& card) {
    const auto parts = splitAtSlash(card.expiry);
    if (parts.size() != 2) return std::nullopt;
    const std::string month = trimmed(parts[0]);
    std::string year = trimmed(parts[1]);
    // "12/30" is sent as month 12 and year 2030; a year of another length goes out as typed. The
    // field names are written already encoded, %5B and %5D being the square brackets.
    if (year.size() == 2) year = "20" + year;
    return "card%5Bnumber%5D=" + formEncode(card.number) + "&card%5Bexp_month%5D=" + formEncode(month) +
           "&card%5Bexp_year%5D=" + formEncode(year) + "&card%5Bcvc%5D=" + formEncode(trimmed(card.cvc));
}

// The parameters are taken by value so that the coroutine keeps its own copies while it waits,
// even if the form is cleared meanwhile.
QCoro::Task<CardTokenOutcome> createStripeToken(std::optional<std::string> publishableKey, CardDetails card,
                                                CardTokenTexts texts) {
    const std::optional<QUrl> endpoint = cardTokenEndpoint();
    if (!publishableKey || publishableKey->empty() || !endpoint) co_return failed(texts.cardUnavailable);
    std::optional<std::string> form = cardTokenForm(card);
    if (!form) co_return failed(texts.invalidExpiry);
    base::logDebug(kCardTokenRequestTag, "createStripeToken: cardLast4=" + lastFourOf(card.number));

    HttpRequest request;
    request.method = "POST";
    request.url = *endpoint;
    request.headers = {{"Authorization", "Bearer " + *publishableKey},
                       {"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = std::move(*form);
    request.timeout = kTokenTimeout;
    // Following a redirect could carry the card data to another address, and a resend could post
    // it twice.
    request.followRedirects = false;
    request.allowResend = false;
    // A client of its own: nothing of this request passes the API's interceptors or logs.
    std::shared_ptr<PooledHttpClient> client = PooledHttpClient::create();
    HttpOutcome outcome = co_await client->sendTracked(std::move(request));
    client->requestClose();

    if (auto* failure = std::get_if<HttpFailure>(&outcome)) {
        logFailure(failure->message);
        co_return failed(texts.cardFailed + ": " + failure->message);
    }
    const auto& answer = std::get<HttpAnswer>(outcome);
    base::logDebug(kCardTokenRequestTag,
                   "createStripeToken response: statusCode=" + std::to_string(answer.status));
    // The body is read before the status is looked at, because an error answer carries its message
    // there. A body that is no JSON object fails even with status 200.
    const auto parsed = base::parseJson(answer.body);
    if (!parsed.ok() || !parsed->is_object()) {
        const std::string reason = "the card processor's answer is not JSON";
        logFailure(reason);
        co_return failed(texts.cardFailed + ": " + reason);
    }
    const base::Json& body = *parsed;
    if (answer.status == 200) {
        auto id = body.find("id");
        // Status 200 alone is not enough: the id must be a non-empty string, or the checkout would
        // go on with an unusable token.
        if (id != body.end() && id->is_string() && !id->get<std::string>().empty())
            co_return CardTokenOutcome{id->get<std::string>(), ""};
        logFailure("no token in the answer");
        co_return failed(texts.cardFailed);
    }
    // The processor's own message is shown when there is one; otherwise the general text stands.
    std::string message = texts.cardFailed;
    auto error = body.find("error");
    if (error != body.end() && error->is_object()) {
        auto text = error->find("message");
        if (text != error->end() && text->is_string() && !text->get<std::string>().empty())
            message = text->get<std::string>();
    }
    logFailure(message);
    co_return failed(std::move(message));
}

}  // namespace app
