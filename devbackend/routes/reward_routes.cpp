// Wallet, referral programme, commissions, the referral rule and bonuses.
#include "devbackend/router.h"
#include "devbackend/state.h"

namespace devbackend {

namespace {

// Reports the wallet, the referral programme and the bonuses, and changes the user's state in two
// places: withdraw lowers the balance and claimBonus extends the membership. Data set on the state
// or the user takes precedence: a referral rule, downline, commission stats or records found there
// replace the built-in samples. Those samples describe one small story across several handlers, so
// their ids and amounts have to be changed together. The withdrawal limits come from the same rule
// that referralRule publishes.
constexpr std::int64_t kDay = 86400;

// In this file withdraw reads the minimum, the fee and the currencies from the rule; the other
// entries are just passed on to the client.
Json builtInRule() {
    Json fees = Json::object();
    fees["HKD"] = 0.97;
    fees["AUD"] = 1.0;
    fees["CNY"] = 0.96;
    Json rule = Json::object();
    rule["default_commission_rates"] = Json::array({0.2, 0.1, 0.05});
    rule["referral_requirements"] = Json::array({0, 5, 20});
    rule["revenue_requirements"] = Json::array({0, 10000, 50000});
    rule["first_commission_rates"] = Json::array({0.3, 0.15, 0.05});
    rule["min_withdraw_config"] = 50000;
    rule["withdrawal_fee_config"] = 200;
    rule["rate_fee_config"] = std::move(fees);
    rule["supported_currencies"] = Json::array({"HKD", "AUD", "CNY"});
    rule["server_count_per_region_offset"] = 50;
    rule["referral_short_domains"] = Json::array({"kst.test", "go.kst.test"});
    return rule;
}

// A rule set on the state replaces the built-in one as a whole and is not merged with it, so keys
// it leaves out are really absent; withdraw therefore gives its own defaults. The result is a
// reference, into the state or to the static rule that is built on first use.
const Json& ruleOf(const State& state) {
    static const Json builtIn = builtInRule();
    return state.referralRule ? *state.referralRule : builtIn;
}

// A balance of 80000 with 20000 held leaves 60000. If more is held than the balance, the result is
// 0, not a negative amount.
std::int64_t availableOf(const User& user) {
    return std::max<std::int64_t>(0, user.balance - user.heldBalance);
}

Reply wallet(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json data = Json::object();
    data["id"] = "wal_" + user->id;
    data["balance"] = user->balance;
    data["clearing_balance"] = user->heldBalance;
    data["available_balance"] = availableOf(*user);
    // Counted from the moment of the request, so the date moves on with each call while money is
    // held. Without held money the field is null.
    data["next_available_at"] = user->heldBalance > 0 ? Json(isoAt(nowSeconds() + 7 * kDay)) : Json(nullptr);
    data["currency"] = "AUD";
    data["status"] = "active";
    return ok(std::move(data), "Wallet info retrieved");
}

Reply walletMovements(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json data = Json::object();
    data["wallet_id"] = "wal_" + user->id;
    data["balance"] = user->balance;
    data["currency"] = "AUD";
    data["transactions"] = user->walletTransactions;
    return ok(std::move(data), "Transactions retrieved");
}

// A withdrawal pays out the whole available balance, less the fixed fee.
Reply withdraw(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    const std::string currency = call.text("target_currency");
    // An Alipay payout needs no address.
    const bool needsAddress = currency != "CNY";
    // All six keys must be present as text, even for "CNY"; that currency merely allows address,
    // city and post to be empty. Name and account must be filled in either way. A missing
    // target_currency reads as "" above and is refused in this loop.
    for (const char* key : {"name", "account", "address", "city", "post", "target_currency"}) {
        if (!call.json.contains(key) || !call.json[key].is_string())
            return fail(400, std::string("\"") + key + "\" is required", 400);
        const bool addressPart = std::string_view(key) == "address" || std::string_view(key) == "city" ||
                                 std::string_view(key) == "post";
        if (call.text(key).empty() && (needsAddress || !addressPart))
            return fail(400, std::string("\"") + key + "\" is required", 400);
    }
    const Json& rule = ruleOf(*call.state);
    bool supported = false;
    // Entries that aren't text are passed over. A rule without the list supports no currency, so
    // each withdrawal then ends in the 422 below.
    for (const Json& code : rule.value("supported_currencies", Json::array()))
        supported = supported || (code.is_string() && code.get<std::string>() == currency);
    if (!supported) return fail(422, "Currency " + currency + " is not supported", 422);
    const std::int64_t minimum = rule.value("min_withdraw_config", std::int64_t{50000});
    const std::int64_t amount = availableOf(*user);
    // A balance exactly at the minimum is accepted: under the built-in rule 50000 passes and 49999
    // doesn't.
    if (amount < minimum) return fail(422, "Available balance is below the minimum withdrawal", 422);
    const std::string id = "wd_" + std::to_string(call.state->nextNumber());
    Json data = Json::object();
    data["id"] = id;
    // This is the whole available amount; the fee is reported beside it in its own field.
    data["amount"] = amount;
    data["fee"] = rule.value("withdrawal_fee_config", std::int64_t{200});
    data["target_currency"] = currency;
    data["status"] = "pending";
    data["created_at"] = isoNow();
    // Reached after the last check, so a refused request changes no money. A balance of 80000 with
    // 20000 held drops by 60000 to the held 20000, and an immediate second request finds 0
    // available.
    user->balance -= amount;
    Json movement = Json::object();
    movement["id"] = id;
    movement["amount"] = -amount;
    movement["reason"] = "withdrawal";
    movement["status"] = "pending";
    movement["reference"] = "withdrawal:" + id;
    movement["created_at"] = isoNow();
    // Inserted at the front, so the newest withdrawal comes first in the list walletMovements
    // returns. It has the same id as the reply, with a negative amount.
    user->walletTransactions.insert(user->walletTransactions.begin(), std::move(movement));
    return ok(std::move(data), "Withdrawal requested");
}

Reply affiliate(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json data = Json::object();
    // The id must be numeric text; std::stoll throws on anything else.
    data["id"] = std::stoll(user->id);
    data["code"] = user->referralCode;
    data["tier"] = user->affiliateTier;
    // These figures agree with the two sample records in commissionRecords: 1000 + 250 = 1250.
    data["total_count"] = 2;
    data["total_commission"] = 1250;
    data["status"] = "active";
    data["created_at"] = user->createdAt;
    return ok(std::move(data), "Affiliate info retrieved");
}

// Code and user id derive from the member id: 1 gives "K1" and "5001". The latter is the value a
// member one level down names as its referrer.
Json downlineMember(std::int64_t id, const std::string& referrer, std::int64_t count,
                    std::int64_t commission) {
    Json m = Json::object();
    m["id"] = id;
    m["code"] = "K" + std::to_string(id);
    m["user_id"] = std::to_string(id + 5000);
    m["referrer_id"] = referrer;
    m["count"] = count;
    m["commission"] = commission;
    m["status"] = "active";
    m["created_at"] = isoAt(nowSeconds() - 20 * kDay);
    m["updated_at"] = isoAt(nowSeconds() - 2 * kDay);
    return m;
}

Reply downline(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    auto depthIt = call.json.find("depth");
    // A missing or non-integer depth counts as 1, while an integer outside 1 to 5 is refused.
    const std::int64_t depth =
        depthIt != call.json.end() && depthIt->is_number_integer() ? depthIt->get<std::int64_t>() : 1;
    if (depth < 1 || depth > 5) return fail(400, "\"depth\" must be 1 to 5", 400);
    Json levels = Json::array();
    if (user->downline) {
        // Gives exactly as many levels as asked for. With two levels stored, a depth of 4 adds two
        // empty lists and a depth of 1 cuts the second off.
        for (std::size_t level = 0; level < static_cast<std::size_t>(depth); ++level)
            levels.push_back(level < user->downline->size() ? (*user->downline)[level] : Json::array());
    } else {
        levels.push_back(
            Json::array({downlineMember(1, user->id, 1, 1000), downlineMember(2, user->id, 0, 0)}));
        // Member 3 was brought in by member 1 ("5001"): the second-level commission.
        if (depth >= 2) levels.push_back(Json::array({downlineMember(3, "5001", 0, 250)}));
        // Fills up with empty levels so that the list's length equals the "levels" field. A depth
        // of 4 runs this for 3 and 4, after the two sample levels.
        for (std::int64_t level = 3; level <= depth; ++level) levels.push_back(Json::array());
    }
    Json data = Json::object();
    data["levels"] = depth;
    data["downline"] = std::move(levels);
    return ok(std::move(data), "Downline retrieved");
}

Reply commissionSummary(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    // Stored stats are returned as they are, without being checked against the commission records.
    if (user->commissionStats) return ok(*user->commissionStats, "Commission stats retrieved");
    Json byDistance = Json::object();
    byDistance["1"] = 1000;
    byDistance["2"] = 250;
    Json data = Json::object();
    data["total_earned"] = 1250;
    // Both sample commissions are from the last hours.
    data["this_month"] = 1250;
    data["total_count"] = 2;
    data["total_commission"] = 1250;
    data["by_distance"] = std::move(byDistance);
    return ok(std::move(data), "Commission stats retrieved");
}

Reply commissionRecords(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json list = Json::array();
    if (user->commissionRecords) {
        list = *user->commissionRecords;
    } else {
        // From member 1 (level 1) and member 3 (level 2) of the sample downline.
        const std::int64_t amounts[] = {1000, 250};
        const std::int64_t sources[] = {1, 3};
        // The first record is 9000: member 1, amount 1000, distance 1, two hours ago. The second
        // is 9001: member 3, amount 250, distance 2, one hour ago. The amounts per distance must
        // match by_distance in commissionSummary.
        for (std::int64_t i = 0; i < 2; ++i) {
            Json r = Json::object();
            r["id"] = 9000 + i;
            r["aff_id"] = std::stoll(user->id);
            r["src_id"] = sources[i];
            r["amount"] = amounts[i];
            r["distance"] = i + 1;
            r["created_at"] = isoAt(nowSeconds() - (2 - i) * 3600);
            list.push_back(std::move(r));
        }
    }
    Json data = Json::object();
    // The size has to be read before the list is moved from on the next line.
    data["total"] = list.size();
    data["commissions"] = std::move(list);
    return ok(std::move(data), "Commission history retrieved");
}

Reply referralRule(Call& call) {
    Json data = Json::object();
    data["rule"] = ruleOf(*call.state);
    return ok(std::move(data), "Referral rule retrieved");
}

// Without a user the bonus shows as available and the "claimed" field is left out, which is how
// publicBonuses answers callers who aren't signed in.
Json bonusJson(const BonusOffer& b, const User* user) {
    Json j = Json::object();
    j["name"] = b.name;
    j["days"] = b.days;
    const bool claimed = user && user->claimedBonuses.count(b.name);
    j["available"] = !claimed;
    if (user) j["claimed"] = claimed;
    return j;
}

Reply userBonuses(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json list = Json::array();
    for (const auto& b : call.state->bonusOffers()) list.push_back(bonusJson(b, user));
    return ok(std::move(list), "Bonuses retrieved");
}

Reply publicBonuses(Call& call) {
    Json list = Json::array();
    for (const auto& b : call.state->bonusOffers()) list.push_back(bonusJson(b, nullptr));
    return ok(std::move(list), "Bonuses retrieved");
}

Reply claimBonus(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    const std::string name = call.text("name");
    for (const auto& b : call.state->bonusOffers()) {
        if (name != b.name) continue;
        if (user->claimedBonuses.count(name)) return fail(409, "Bonus already claimed", 409);
        // Recorded before bonusJson runs, so the reply already shows the bonus as claimed and no
        // longer available. The check above refuses a second claim before the membership is
        // extended again.
        user->claimedBonuses.insert(name);
        State::extendMembership(*user, b.days);
        Json j = bonusJson(b, user);
        j["reason"] = "claimed";
        return ok(std::move(j), "Bonus claimed");
    }
    return fail(404, "Unknown bonus", 404);
}

}  // namespace

// Several paths do different things by method: on "/wallet", GET reads the balance, POST lists the
// movements and PUT withdraws. The bootstrap's section table names "GET /bonus", so that route
// must keep its method and path or be changed in both places.
void addRewardRoutes(Router& router) {
    router.add("GET", "/wallet", wallet);
    router.add("POST", "/wallet", walletMovements);
    router.add("PUT", "/wallet", withdraw);
    router.add("GET", "/affiliate", affiliate);
    router.add("POST", "/affiliate", downline);
    router.add("GET", "/commission", commissionSummary);
    router.add("POST", "/commission", commissionRecords);
    router.add("GET", "/public/rule", referralRule);
    router.add("GET", "/bonus", userBonuses);
    router.add("POST", "/bonus", claimBonus);
    router.add("POST", "/public/bonus", publicBonuses);
}

}  // namespace devbackend
