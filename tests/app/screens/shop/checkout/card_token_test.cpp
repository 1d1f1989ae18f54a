// The card token request against the development backend's card processor:
// the form it sends, what it logs, and each way the processor can fail it.
#include "app/screens/shop/checkout/card_token_request.h"
#include "base/log.h"
#include "checkout_backend.h"
#include "devbackend/hosts.h"

namespace {

using checkouttest::CheckoutBackend;
using devbackend::Answer;
using testsupport::run;

const app::CardTokenTexts kTexts{"card payment unavailable", "invalid expiry", "card failed"};
const app::CardDetails kCard{"4242424242424242", "07/29", "987"};

struct CardToken : CheckoutBackend {
    std::string host = devbackend::cardProcessorHost();

    std::vector<devbackend::RecordedRequest> tokenRequests() {
        return backend->requestsTo("POST /v1/tokens", host);
    }
    void answer(Answer a) { backend->script("POST /v1/tokens", std::move(a), host); }
    app::CardTokenOutcome tokenize(app::CardDetails card = kCard) {
        return run(app::createStripeToken(cardKey(), std::move(card), kTexts));
    }
};

TEST_F(CardToken, SendsTheFormAndLogsOnlyTheLastFourDigits) {
    int pipelineRequests = 0;
    app::RootClient::instance().requestInterceptors().push_back(
        [&](const std::string&, const std::string&, const base::Json& body, const base::Json& headers) {
            ++pipelineRequests;
            return base::Json{{"body", body}, {"headers", headers}};
        });
    base::LogCapture log;
    const auto outcome = tokenize();
    ASSERT_TRUE(outcome.token) << outcome.message;
    EXPECT_TRUE(outcome.token->starts_with("tok_"));

    const auto sent = tokenRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0].body,
        "card%5Bnumber%5D=4242424242424242&card%5Bexp_month%5D=07&card%5Bexp_year%5D=2029&card%5Bcvc%5D=987");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + cardKey());
    EXPECT_EQ(sent[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(pipelineRequests, 0);

    std::vector<std::string> lines;
    for (const auto& r : log.records()) {
        EXPECT_EQ(r.text.find("4242424242424242"), std::string::npos) << r.text;
        EXPECT_EQ(r.text.find("987"), std::string::npos) << r.text;
        EXPECT_EQ(r.text.find("07/29"), std::string::npos) << r.text;
        if (r.tag == "Payment") lines.push_back(r.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"createStripeToken: cardLast4=4242",
                                               "createStripeToken response: statusCode=200"}));
}

TEST_F(CardToken, EachProcessorFailureGivesItsMessageAfterOneRequest) {
    const struct {
        const char* name;
        std::optional<Answer> scripted;
        app::CardDetails card;
        std::string message;
    } cases[] = {
        {"declined", std::nullopt, {"4000000000000002", "07/29", "123"}, "Your card was declined."},
        {"an HTML page", Answer::html("<html><body>Bad gateway</body></html>", 200), kCard,
         "card failed: the card processor's answer is not JSON"},
        {"a token answer without an id", Answer::text(R"({"object":"token"})", 200, "application/json"),
         kCard, "card failed"},
        {"an error without a message", Answer::text(R"({"error":{}})", 402, "application/json"), kCard,
         "card failed"},
        {"a redirect", Answer::html("", 302).header("Location", "https://api.dev.test/v1/tokens"), kCard,
         "card failed: the card processor's answer is not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->reset();
        if (c.scripted) answer(*c.scripted);
        const auto outcome = tokenize(c.card);
        EXPECT_FALSE(outcome.token);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(backend->requests().size(), 1u);  // a redirect is not followed
    }
}

TEST_F(CardToken, TimesOutAfterThirtySecondsWithoutResending) {
    answer(Answer::hang());
    const auto outcome = finishAfter(app::createStripeToken(cardKey(), kCard, kTexts),
                                     [&] { return !tokenRequests().empty(); });
    EXPECT_FALSE(outcome.token);
    EXPECT_EQ(outcome.message, "card failed: Request timeout");
    EXPECT_EQ(tokenRequests().size(), 1u);
}

TEST_F(CardToken, RefusedBeforeAnythingIsSent) {
    EXPECT_EQ(run(app::createStripeToken(std::nullopt, kCard, kTexts)).message, "card payment unavailable");
    for (const char* expiry : {"0729", "07/2/9", ""}) {
        const auto outcome =
            run(app::createStripeToken(cardKey(), {kCard.number, expiry, kCard.cvc}, kTexts));
        EXPECT_EQ(outcome.message, "invalid expiry") << expiry;
    }
    EXPECT_TRUE(backend->requests().empty());
}

TEST(CardTokenEndpoint, OnlyHttpsOrLocalPlainInDevelopment) {
    const struct {
        const char* base;
        bool development;
        const char* endpoint;  // nullptr: refused
    } cases[] = {
        {"https://cards.example.test", false, "https://cards.example.test/v1/tokens"},
        {"https://cards.example.test:8443/ignored?x=1", false, "https://cards.example.test:8443/v1/tokens"},
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080/v1/tokens"},
        {"http://127.0.0.1:8080", false, nullptr},
        {"http://cards.example.test", true, nullptr},
        {"http://localhost:8080", true, nullptr},
        {"ftp://cards.example.test", true, nullptr},
        {"https://user:secret@cards.example.test", false, nullptr},
        {"", true, nullptr},
    };
    for (const auto& c : cases) {
        const auto endpoint = app::cardTokenEndpoint(c.base, c.development);
        if (!c.endpoint) {
            EXPECT_FALSE(endpoint) << c.base;
        } else {
            ASSERT_TRUE(endpoint) << c.base;
            EXPECT_EQ(endpoint->toString().toStdString(), c.endpoint);
        }
    }
}

}  // namespace
