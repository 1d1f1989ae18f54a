// What the app reads from the public referral rule: tiers, rates as percents,
// payout defaults, and the refusals that leave the caller's values alone.
#include "app/screens/wallet/rewards/referral_rule.h"

#include <gtest/gtest.h>

namespace {

using base::Json;

// `{}` stands for an empty list here.
Json rule(Json rates, Json members, Json revenues) {
    // A `{}` argument arrives as null, and the parser refuses a null list. The parameters are
    // copies, so the caller's values stay as they were.
    for (Json* list : {&rates, &members, &revenues})
        if (list->is_null()) *list = Json::array();
    return Json{{"default_commission_rates", std::move(rates)},
                {"referral_requirements", std::move(members)},
                {"revenue_requirements", std::move(revenues)}};
}

// Three rates make three tiers named by position. The first rate becomes the direct percent and
// the rest the indirect ones, the same in each tier. Thresholds are matched by index, and a list
// that is too short gives 0: Silver has 50 members but no revenue entry, and Gold has neither.
TEST(ReferralRule, TiersShareTheRatesAndDifferByNameAndThreshold) {
    const auto parse = app::parseReferralRule(rule({0.2, 0.1, 0.05}, {10, 50}, {50000}));
    const Json expected = Json::array({
        {{"name", "Bronze"},
         {"direct_commission", 20},
         {"indirect_commission", {10, 5}},
         {"threshold", {{"member", 10}, {"commission", 50000}}}},
        {{"name", "Silver"},
         {"direct_commission", 20},
         {"indirect_commission", {10, 5}},
         {"threshold", {{"member", 50}, {"commission", 0}}}},
        {{"name", "Gold"},
         {"direct_commission", 20},
         {"indirect_commission", {10, 5}},
         {"threshold", {{"member", 0}, {"commission", 0}}}},
    });
    EXPECT_EQ(parse.rewardTiers, expected);
    // Comparing the written texts also pins the order of the keys.
    EXPECT_EQ(base::dumpJson(parse.rewardTiers[0]), base::dumpJson(expected[0])) << "key order";
}

TEST(ReferralRule, TierCountFollowsTheRatesUpToFive) {
    struct Case {
        Json rates;
        std::size_t tiers;
        Json indirect;
    };
    // Five limits the tiers, not the rates: seven rates give five tiers, yet the indirect list
    // still holds all six rates after the first. One rate gives one tier with an empty indirect
    // list, and no rates give no tiers.
    const Case cases[] = {
        {{0.3, 0.2, 0.1, 0.05, 0.04, 0.03, 0.02}, 5, {20, 10, 5, 4, 3, 2}},
        {{0.2}, 1, Json::array()},
        {Json::array(), 0, Json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rates.dump());
        const auto parse = app::parseReferralRule(rule(c.rates, Json::array(), Json::array()));
        // Checked fatally, so that the last tier is read only when the count is right.
        ASSERT_EQ(parse.rewardTiers.size(), c.tiers);
        // With no tiers there is no last element to read.
        if (c.tiers) {
            EXPECT_EQ(parse.rewardTiers.back()["indirect_commission"], c.indirect);
        }
        // An empty rate list still gives the payout settings.
        EXPECT_EQ(parse.payoutConfig["min_withdraw_config"], 50000);
    }
    // Six rates are cut to five tiers, so index 4 is the last one and carries the fifth name.
    EXPECT_EQ(app::parseReferralRule(rule({0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, {}, {})).rewardTiers[4]["name"],
              "Diamond");
}

// 0.125 is 12.5 percent and becomes 13, and its negative becomes -13. 0.005 is half a percent and
// becomes 1, not 0.
TEST(ReferralRule, PercentsRoundHalvesAwayFromZero) {
    struct Case {
        double rate;
        std::int64_t percent;
    };
    for (const Case c : {Case{0.29, 29}, Case{0.125, 13}, Case{0.2, 20}, Case{0.005, 1}, Case{-0.125, -13}}) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(app::ratePercent(c.rate), c.percent);
    }
    // The rule's own rounding, not a truncation of 28.999...
    EXPECT_EQ(app::parseReferralRule(rule({0.29}, {}, {})).rewardTiers[0]["direct_commission"], 29);
}

TEST(ReferralRule, PayoutDefaultsAndCurrencyTexts) {
    // None of the payout keys is present, so each value checked below is a default.
    const auto bare = app::parseReferralRule(rule({0.2}, {}, {}));
    // The comparison by text fixes the key order too, and that the missing fees become an empty
    // object rather than null.
    EXPECT_EQ(base::dumpJson(bare.payoutConfig),
              R"({"min_withdraw_config":50000,"withdrawal_fee_config":200,"rate_fee_config":{},)"
              R"("supported_currencies":["HKD","AUD","CNY"]})");
    EXPECT_EQ(bare.serverCountOffset, 50);

    Json full = rule({0.2}, {}, {});
    full["min_withdraw_config"] = 10000;
    full["withdrawal_fee_config"] = 150.5;
    full["rate_fee_config"] = {{"HKD", 0.97}};
    // A number in the currency list becomes its text, so 1 is read as "1".
    full["supported_currencies"] = {1, "hkd"};
    // The offset drops its fraction, 12.9 to 12, where percents are rounded.
    full["server_count_per_region_offset"] = 12.9;
    // Here the rule sits under a "rule" key, while the other tests pass it bare; the parser takes
    // both forms.
    const auto parse = app::parseReferralRule(Json{{"rule", full}});
    EXPECT_EQ(parse.payoutConfig["min_withdraw_config"], 10000);
    EXPECT_EQ(parse.payoutConfig["withdrawal_fee_config"], 150.5) << "kept as the rule gives it";
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(parse.payoutConfig["rate_fee_config"], (Json{{"HKD", 0.97}}));
    EXPECT_EQ(parse.payoutConfig["supported_currencies"], (Json{"1", "hkd"})) << "case unchanged";
    EXPECT_EQ(parse.serverCountOffset, 12);
}

TEST(ReferralRule, FirstCommissionRates) {
    // An absent key and an empty list differ: without the key the percent is 20, while an empty
    // list gives no percent at all.
    Json r = rule({0.2, 0.1}, {}, {});
    EXPECT_EQ(app::firstCommissionRatePercent(app::parseReferralRule(r).firstCommissionRates), 20)
        << "absent";
    r["first_commission_rates"] = Json::array();
    EXPECT_EQ(app::firstCommissionRatePercent(app::parseReferralRule(r).firstCommissionRates), std::nullopt);
    // 35.5 percent, so the half is rounded up to 36 here as well.
    r["first_commission_rates"] = {0.355};
    EXPECT_EQ(app::firstCommissionRatePercent(app::parseReferralRule(r).firstCommissionRates), 36);
}

TEST(ReferralRule, MissingListsAndWrongKindsAreRefused) {
    struct Case {
        const char* name;
        Json rule;
        // Only the beginning of the message, so the detail after "TypeError" may vary.
        std::string what;
    };
    Json textRate = rule({0.2, "0.1"}, {}, {});
    // Member counts must be whole numbers; unlike the offset, 1.5 is not cut to 1.
    Json realMember = rule({0.2}, {1.5}, {});
    Json badOffset = rule({0.2}, {}, {});
    // The text is refused although the number 50 is the default; it is neither converted nor
    // replaced.
    badOffset["server_count_per_region_offset"] = "50";
    // An absent list and a null one are reported alike, as missing, while a value of the wrong
    // kind is a TypeError.
    const Case cases[] = {
        {"no rates", Json{{"referral_requirements", Json::array()}, {"revenue_requirements", Json::array()}},
         "Exception: API missing: default_commission_rates"},
        {"null members",
         Json{{"default_commission_rates", {0.2}},
              {"referral_requirements", nullptr},
              {"revenue_requirements", Json::array()}},
         "Exception: API missing: referral_requirements"},
        {"no revenues", Json{{"default_commission_rates", {0.2}}, {"referral_requirements", Json::array()}},
         "Exception: API missing: revenue_requirements"},
        {"a text among the rates", textRate, "TypeError"},
        {"a real among the members", realMember, "TypeError"},
        {"a text offset", badOffset, "TypeError"},
        {"a rule that is no object", Json{{"rule", Json::array()}}, "TypeError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            app::parseReferralRule(c.rule);
            // Reached only if nothing was thrown. The failure is recorded and the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // check.
            EXPECT_EQ(std::string(e.what()).rfind(c.what, 0), 0u) << e.what();
        }
    }
}

TEST(ReferralRule, CacheFormRoundTrips) {
    Json r = rule({0.2, 0.1}, {3}, {900});
    // Differs from the default of 50, so an offset lost on the way through the cache would show.
    r["server_count_per_region_offset"] = 7;
    const auto parse = app::parseReferralRule(r);
    const Json cached = parse.toCacheJson();
    std::vector<std::string> keys;
    for (auto it = cached.begin(); it != cached.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"rewards", "payout", "first_commission_rates",
                                              "server_count_offset"}));
    const auto back = app::ReferralRuleParse::fromCacheJson(cached);
    EXPECT_EQ(back.rewardTiers, parse.rewardTiers);
    EXPECT_EQ(back.payoutConfig, parse.payoutConfig);
    EXPECT_EQ(back.firstCommissionRates, parse.firstCommissionRates);
    EXPECT_EQ(back.serverCountOffset, 7);
    // Reading the cache form is lenient where parsing a rule is not: an empty object gives no
    // tiers and the default offset instead of an exception.
    const auto empty = app::ReferralRuleParse::fromCacheJson(Json::object());
    EXPECT_TRUE(empty.rewardTiers.empty());
    EXPECT_EQ(empty.serverCountOffset, 50);
}

}  // namespace
