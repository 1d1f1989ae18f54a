/*
 * Feeds hand-written JSON answers to the endpoint decoders and checks both what they return and
 * how they fail. The failure helper turns a thrown error into a prefixed string, so a single
 * comparison covers the kind of error and its text. The list decoders are lenient and drop what
 * they cannot read, while the decoders for single values throw. The last test passes ready-made
 * answers through a coroutine wrapper that keeps code and message but drops the data.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/api/endpoints/endpoint_support.h"
#include "app/api/models/catalog_models.h"
#include "app/api/models/referral_models.h"
#include "app/foundation/errors.h"
#include "tests/support/wait.h"

namespace {

using base::Json;

// The result is dereferenced unchecked, so the text must be well-formed JSON. Bare scalars such as
// 5 are allowed.
Json parse(const char* text) { return *base::parseJson(text); }

// How a decoder failed, as the request pipeline tells them apart: "format" is
// answered "Invalid response format from server", "type" "Unexpected error: ...".
std::string failureOf(const std::function<void()>& decode) {
    try {
        decode();
    } catch (const app::FormatException& e) {
        return std::string("format: ") + e.what();
    } catch (const app::AppError& e) {
        return std::string("type: ") + e.what();
    }
    // Reached only when decode returns normally. No expectation in these tests matches "none", so
    // a decoder that stops throwing fails its comparison. Exceptions of other types escape and
    // fail the calling test.
    return "none";
}

TEST(EndpointParsers, ListAnswers) {
    const auto servers = app::listAnswerParser("servers", &app::Server::fromJson);
    const auto bonuses = app::listAnswerParser("", &app::Bonus::fromJson);
    const char* two = R"([{"id":1},{"id":2}])";
    EXPECT_EQ(servers(parse(two)).size(), 2u);
    EXPECT_EQ(servers(parse(R"({"servers":[{"id":1},{"id":2}]})")).size(), 2u);
    // A single object where the list belongs gives an empty list, not an error and not a list of
    // one.
    EXPECT_EQ(servers(parse(R"({"servers":{"id":1}})")).size(), 0u);
    EXPECT_EQ(servers(parse("5")).size(), 0u);
    EXPECT_EQ(servers(parse(R"({"servers":[{"id":1}]})"))[0].id, 1);
    // An item that is no object, or fails on a type or a time, costs only itself.
    const auto mixed = servers(parse(R"({"servers":[{"id":1},2,{"id":[]},{"created_at":"x"},{"id":4}]})"));
    // Of the five items only ids 1 and 4 survive, so 4 moves up to index 1. The assertion stops
    // the test before that index is read from a shorter list.
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[1].id, 4);

    EXPECT_EQ(bonuses(parse(R"({"bonuses":[{"name":"a"}]})")).size(), 0u);  // only a bare array is read
    EXPECT_EQ(bonuses(parse(R"([{"name":"a"}])"))[0].name, "a");
}

TEST(EndpointParsers, LegalDocumentAndReferralRule) {
    testsupport::VirtualTime time;
    EXPECT_EQ(app::decodeLegalDocument(parse(R"({"legal":{"hash":"one"},"legals":[{"hash":"two"}]})")).hash,
              "one");
    // Without the singular key the first list item is taken and the later ones are ignored.
    EXPECT_EQ(app::decodeLegalDocument(parse(R"({"legals":[{"hash":"two"},{"hash":"three"}]})")).hash, "two");
    // The dump is compared as text, which also pins the key order: "b" stays before "a".
    EXPECT_EQ(base::dumpJson(app::decodeReferralRule(parse(R"({"rules":[{"b":1,"a":2}]})"))),
              R"({"b":1,"a":2})");
    EXPECT_EQ(base::dumpJson(app::decodeReferralRule(parse(R"({"rule":{"x":1},"rules":[]})"))), R"({"x":1})");

    // One input with the failure expected from each of the two decoders. A singular key that is
    // present but null is reported as a wrong type; it does not count as absent and does not fall
    // through to the list.
    struct Case {
        const char* data;
        const char* legal;
        const char* rule;
    };
    const Case cases[] = {
        {R"({"legals":[],"rules":[]})", "type: Exception: No legal document found",
         "type: Exception: No rule found"},
        {R"({})", "type: Exception: No legal document found", "type: Exception: No rule found"},
        {R"({"legal":null,"rule":null})", "type: TypeError: \"legal\" is not an object",
         "type: TypeError: \"rule\" is not an object"},
        {R"({"legals":{},"rules":"x"})", "type: TypeError: \"legals\" is not a list",
         "type: TypeError: \"rules\" is not a list"},
        {R"({"legals":[1],"rules":[1]})", "type: TypeError: an item of \"legals\" is not an object",
         "type: TypeError: an item of \"rules\" is not an object"},
        {R"([])", "type: TypeError: the answer's data is not a JSON object",
         "type: TypeError: the answer's data is not a JSON object"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf([&] { app::decodeLegalDocument(parse(c.data)); }), c.legal) << c.data;
        EXPECT_EQ(failureOf([&] { app::decodeReferralRule(parse(c.data)); }), c.rule) << c.data;
    }
}

TEST(EndpointParsers, TunnelConfigTextAndObjects) {
    EXPECT_EQ(app::decodeTunnelConfigText(parse(R"({"config":"eyJ9"})")), "eyJ9");
    EXPECT_EQ(app::decodeTunnelConfigText(parse(R"({"config":null})")), "");
    // rfind with position 0 returns 0 only if the text starts with the prefix, so the wording
    // after "type: " is left open here.
    for (const char* bad : {R"({"config":1})", R"("eyJ9")"})
        EXPECT_EQ(failureOf([&] { app::decodeTunnelConfigText(parse(bad)); }).rfind("type: ", 0), 0u) << bad;
    EXPECT_EQ(base::dumpJson(app::objectUnchanged(parse(R"({"z":1,"a":2})"))), R"({"z":1,"a":2})");
    EXPECT_EQ(failureOf([] { app::objectUnchanged(parse("[1]")); }).rfind("type: ", 0), 0u);
}

// Wraps a finished answer in a task, which is what withoutData takes. The answer is passed by
// value so that it lives in the coroutine frame.
QCoro::Task<app::ApiResponse<Json>> answered(app::ApiResponse<Json> answer) { co_return answer; }

TEST(EndpointParsers, DeleteAnswersCarryNoData) {
    auto r = testsupport::run(app::withoutData(answered({0, "deleted", parse(R"({"id":"o1"})")})));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.message, "deleted");
    EXPECT_FALSE(r.data);
    auto refused = testsupport::run(app::withoutData(answered({404, "Not found", std::nullopt})));
    EXPECT_EQ(refused.code, 404);
    EXPECT_EQ(refused.message, "Not found");
}

}  // namespace
