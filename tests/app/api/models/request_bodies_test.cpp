/*
 * Serializes request bodies and compares the resulting text with a literal, so key order, omitted
 * optionals and value types are checked together. The bodies that carry device data share one
 * record parsed from JSON, whose fields end up flat beside the login fields. A second test parses
 * device information without usable texts and expects empty strings in the output, not missing
 * keys.
 */
#include "app/api/models/request_bodies.h"

#include <gtest/gtest.h>

namespace {

// The input order differs from the output order, and "id" appears in none of the expected texts,
// so the record picks its own fields instead of copying the object.
const app::DeviceFields kDevice =
    app::DeviceFields::of(*base::parseJson(R"({"serial":"S1","system":"macOS 14","name":"Mac","id":9})"));

TEST(RequestBodies, KeysInTheirFixedOrderOptionalOnlyWhenSet) {
    struct Case {
        const char* name;
        base::Json body;
        const char* expected;
    };
    const Case cases[] = {
        {"login by user name", app::LoginRequest{std::nullopt, "neo", "pw", kDevice}.toJson(),
         R"({"username":"neo","password":"pw","name":"Mac","serial":"S1","system":"macOS 14"})"},
        {"login by e-mail", app::LoginRequest{"a@b.c", std::nullopt, "pw", kDevice}.toJson(),
         R"({"email":"a@b.c","password":"pw","name":"Mac","serial":"S1","system":"macOS 14"})"},
        {"guest registration",
         app::RegisterRequest{std::nullopt, std::nullopt, std::nullopt, kDevice, std::nullopt, std::nullopt}
             .toJson(),
         R"({"name":"Mac","serial":"S1","system":"macOS 14"})"},
        {"registration", app::RegisterRequest{"a@b.c", "neo", "pw", kDevice, "123456", "REF"}.toJson(),
         R"({"email":"a@b.c","username":"neo","password":"pw","name":"Mac","serial":"S1","system":"macOS 14",)"
         R"("code":"123456","referrer":"REF"})"},
        {"reset code request", app::ResetPasswordRequest{"a@b.c", "pw", kDevice, std::nullopt}.toJson(),
         R"({"email":"a@b.c","password":"pw","name":"Mac","serial":"S1","system":"macOS 14"})"},
        {"deletion confirm", app::DeleteAccountRequest{"a@b.c", std::nullopt, "pw", kDevice, "42"}.toJson(),
         R"({"email":"a@b.c","password":"pw","name":"Mac","serial":"S1","system":"macOS 14","code":"42"})"},
        {"ticket reply", app::TicketReply{"thanks"}.toJson(), R"({"response":"thanks"})"},
        {"new ticket", app::NewTicketRequest{"s", "c"}.toJson(), R"({"subject":"s","content":"c"})"},
        {"rating", app::RatingRequest{5}.toJson(), R"({"stars":5})"},
        {"downline", app::DownlineRequest{3}.toJson(), R"({"depth":3})"},
        {"bonus claim", app::BonusClaimRequest{"share_bonus"}.toJson(), R"({"name":"share_bonus"})"},
        {"withdrawal", app::WithdrawalRequest{"n", "acc", "addr", "c", "p", "USD"}.toJson(),
         R"({"name":"n","account":"acc","address":"addr","city":"c","post":"p","target_currency":"USD"})"},
        {"order", app::CreateOrderRequest{"7", 2}.toJson(), R"({"product_id":"7","amount":2})"},
    };
    // Comparing dumped text makes the value type count too: the order's product id must stay the
    // quoted "7", while its amount is the bare number 2.
    for (const auto& c : cases) EXPECT_EQ(base::dumpJson(c.body), c.expected) << c.name;
}

TEST(RequestBodies, MissingDeviceTextsAreEmpty) {
    // A number where a text belongs, a null and an array must all give the same body as absent
    // texts.
    for (const char* info : {R"({"name":5})", R"(null)", R"([])"}) {
        auto body = app::LoginRequest{std::nullopt, std::nullopt, "pw",
                                      app::DeviceFields::of(*base::parseJson(info))};
        EXPECT_EQ(base::dumpJson(body.toJson()), R"({"password":"pw","name":"","serial":"","system":""})")
            << info;
    }
}

}  // namespace
