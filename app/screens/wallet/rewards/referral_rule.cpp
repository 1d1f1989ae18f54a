/*
 * Turns the referral rule's JSON into a ReferralRuleParse, and that parse into its cached form and
 * back. A backend rule is unwrapped, its three required lists are read into typed vectors, and the
 * tiers are then built by position from those vectors. The cached form already holds finished
 * tiers, so reading it back checks their shape and computes nothing anew. Both directions of
 * reading share the same small helpers and throw on a value of the wrong kind, so a caller gets a
 * whole parse or none. Nothing is kept between calls.
 */
#include "app/screens/wallet/rewards/referral_rule.h"

#include <cmath>
#include <string>

#include "app/api/models/model_reader.h"
#include "app/foundation/errors.h"

namespace app {

namespace {

constexpr const char* kTierNames[] = {"Bronze", "Silver", "Gold", "Platinum", "Diamond"};
constexpr std::size_t kMaxTiers = 5;

// Built out of line: g++ 12 misreads inlined concatenations of this shape.
[[noreturn]] [[gnu::noinline]] void failOn(const char* prefix, const char* key, const char* suffix) {
    std::string text(prefix);
    text.append(key);
    text.append(suffix);
    throwTypeFailure(text);
}

// Absent and null count as the same. The pointer leads into the given object, so it holds only
// while that object lives unchanged.
const base::Json* member(const base::Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// An empty list passes, since only absence, null and a wrong kind are refused.
const base::Json& requiredList(const base::Json& rule, const char* key) {
    const base::Json* value = member(rule, key);
    if (!value) throw AppException(std::string("API missing: ") + key);
    if (!value->is_array()) failOn("\"", key, "\" is not a list");
    return *value;
}

std::vector<double> numbers(const base::Json& list, const char* key) {
    std::vector<double> out;
    for (const base::Json& item : list) {
        if (!item.is_number()) failOn("an element of \"", key, "\" is not a number");
        out.push_back(item.get<double>());
    }
    return out;
}

// Stricter than wholeNumbers below: a number that is not an integer fails here instead of being
// truncated.
std::vector<std::int64_t> integers(const base::Json& list, const char* key) {
    std::vector<std::int64_t> out;
    for (const base::Json& item : list) {
        if (!item.is_number_integer()) failOn("an element of \"", key, "\" is not an integer");
        out.push_back(item.get<std::int64_t>());
    }
    return out;
}

// Numbers made whole (truncated toward zero).
std::vector<std::int64_t> wholeNumbers(const base::Json& list, const char* key) {
    std::vector<std::int64_t> out;
    for (const base::Json& item : list) {
        if (!item.is_number()) failOn("an element of \"", key, "\" is not a number");
        out.push_back(truncateNumber(item));
    }
    return out;
}

// The value comes back as JSON, so a fraction survives in the payout settings; the caller
// truncates where it needs a whole number.
base::Json numberOr(const base::Json& rule, const char* key, std::int64_t fallback) {
    const base::Json* value = member(rule, key);
    if (!value) return fallback;
    if (!value->is_number()) failOn("\"", key, "\" is not a number");
    return *value;
}

base::Json payoutOf(const base::Json& rule) {
    base::Json payout = base::Json::object();
    payout["min_withdraw_config"] = numberOr(rule, "min_withdraw_config", kDefaultMinWithdrawCents);
    payout["withdrawal_fee_config"] = numberOr(rule, "withdrawal_fee_config", kDefaultWithdrawalFeeCents);
    const base::Json* fees = member(rule, "rate_fee_config");
    if (fees && !fees->is_object()) throwTypeFailure("\"rate_fee_config\" is not an object");
    payout["rate_fee_config"] = fees ? *fees : base::Json::object();
    base::Json currencies = base::Json::array();
    // Unlike the other settings, a value of the wrong kind does not throw here but gives the
    // default currencies. An empty list is a list and stays empty.
    if (const base::Json* list = member(rule, "supported_currencies"); list && list->is_array()) {
        for (const base::Json& item : *list) currencies.push_back(base::textOf(item));
    } else {
        currencies = base::Json::array({"HKD", "AUD", "CNY"});
    }
    payout["supported_currencies"] = std::move(currencies);
    return payout;
}

// Every tier carries the same commission rates; only the name and the threshold depend on j. With
// rates {0.2, 0.05}, members {0, 10} and revenues {0}, j = 1 gives "Silver", direct 20, indirect
// [5], member 10 and commission 0. The rates must not be empty, which the loop in
// parseReferralRule ensures by its bound.
base::Json tierAt(std::size_t j, const std::vector<double>& rates, const std::vector<std::int64_t>& members,
                  const std::vector<std::int64_t>& revenues) {
    base::Json tier = base::Json::object();
    tier["name"] = kTierNames[j];
    tier["direct_commission"] = ratePercent(rates.front());
    base::Json indirect = base::Json::array();
    for (std::size_t i = 1; i < rates.size(); ++i) indirect.push_back(ratePercent(rates[i]));
    tier["indirect_commission"] = std::move(indirect);
    base::Json threshold = base::Json::object();
    // A requirement list shorter than the rates gives a threshold of 0 for the tiers past its end.
    threshold["member"] = j < members.size() ? members[j] : 0;
    threshold["commission"] = j < revenues.size() ? revenues[j] : 0;
    tier["threshold"] = std::move(threshold);
    return tier;
}

}  // namespace

// Rounding comes before the cast, which would otherwise cut toward zero: 0.125 becomes 12.5 and
// then 13.
std::int64_t ratePercent(double rate) { return static_cast<std::int64_t>(std::round(rate * 100.0)); }

// The empty case stays apart from a real rate of 0, which gives 0 percent.
std::optional<std::int64_t> firstCommissionRatePercent(const std::vector<double>& rates) {
    if (rates.empty()) return std::nullopt;
    return ratePercent(rates.front());
}

ReferralRuleParse parseReferralRule(const base::Json& data) {
    if (!data.is_object()) throwTypeFailure("the referral rule is not an object");
    const base::Json* inner = member(data, "rule");
    if (inner && !inner->is_object()) throwTypeFailure("\"rule\" is not an object");
    // The lists may sit under "rule" or directly in the data; a null "rule" counts as absent and
    // selects the data itself.
    const base::Json& rule = inner ? *inner : data;

    // All three lists are looked up before any element is read, so a missing list is reported
    // ahead of a bad element in another.
    const base::Json& rateList = requiredList(rule, "default_commission_rates");
    const base::Json& memberList = requiredList(rule, "referral_requirements");
    const base::Json& revenueList = requiredList(rule, "revenue_requirements");
    const std::vector<double> rates = numbers(rateList, "default_commission_rates");
    const std::vector<std::int64_t> members = integers(memberList, "referral_requirements");
    const std::vector<std::int64_t> revenues = wholeNumbers(revenueList, "revenue_requirements");

    ReferralRuleParse parse;
    // Without first-payment rates the default ones apply. An empty list is not a missing one: it
    // stays empty, and firstCommissionRatePercent then gives none.
    if (const base::Json* first = member(rule, "first_commission_rates")) {
        if (!first->is_array()) throwTypeFailure("\"first_commission_rates\" is not a list");
        parse.firstCommissionRates = numbers(*first, "first_commission_rates");
    } else {
        parse.firstCommissionRates = rates;
    }
    parse.payoutConfig = payoutOf(rule);
    parse.serverCountOffset =
        truncateNumber(numberOr(rule, "server_count_per_region_offset", kDefaultServerCountOffset));
    // The rates alone decide how many tiers there are, up to kMaxTiers, which also keeps j inside
    // kTierNames. Seven rates give five tiers, each still listing six indirect rates.
    for (std::size_t j = 0; j < rates.size() && j < kMaxTiers; ++j)
        parse.rewardTiers.push_back(tierAt(j, rates, members, revenues));
    return parse;
}

// The keys written here are the ones fromCacheJson looks up. A renamed key would not fail there
// but read as missing and give an empty or default value.
base::Json ReferralRuleParse::toCacheJson() const {
    base::Json cached = base::Json::object();
    cached["rewards"] = rewardTiers;
    cached["payout"] = payoutConfig;
    cached["first_commission_rates"] = firstCommissionRates;
    cached["server_count_offset"] = serverCountOffset;
    return cached;
}

// Tiers and payout settings are taken as stored: a tier need only be an object, and absent payout
// keys are not filled with defaults as payoutOf does.
ReferralRuleParse ReferralRuleParse::fromCacheJson(const base::Json& cached) {
    if (!cached.is_object()) throwTypeFailure("the cached referral rule is not an object");
    ReferralRuleParse parse;
    if (const base::Json* rewards = member(cached, "rewards")) {
        if (!rewards->is_array()) throwTypeFailure("\"rewards\" is not a list");
        for (const base::Json& tier : *rewards) {
            if (!tier.is_object()) throwItemNotObject("rewards");
            parse.rewardTiers.push_back(tier);
        }
    }
    if (const base::Json* payout = member(cached, "payout")) {
        if (!payout->is_object()) throwTypeFailure("\"payout\" is not an object");
        parse.payoutConfig = *payout;
    }
    if (const base::Json* rates = member(cached, "first_commission_rates")) {
        if (!rates->is_array()) throwTypeFailure("\"first_commission_rates\" is not a list");
        parse.firstCommissionRates = numbers(*rates, "first_commission_rates");
    }
    parse.serverCountOffset =
        truncateNumber(numberOr(cached, "server_count_offset", kDefaultServerCountOffset));
    return parse;
}

}  // namespace app
