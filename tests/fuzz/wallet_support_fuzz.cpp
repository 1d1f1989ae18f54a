// The wallet's and support's readers of backend answers and cached copies of
// them. The first byte picks the reader, the rest is JSON:
//   0  the public referral rule, then its cache form written and read back
//   1  a cached referral rule as the store may hold it
//   2  payout settings: the withdrawal currencies, the fee and the rates
//   3  a ticket and a message: the conversation, with the message appended
//   4  a ticket list: once a ticket is recorded seen, it is no longer unread
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/foundation/errors.h"
#include "app/screens/support/ticket_conversation.h"
#include "app/screens/support/ticket_unread.h"
#include "app/screens/wallet/page/withdrawal_currency.h"
#include "app/screens/wallet/page/withdrawal_form.h"
#include "app/screens/wallet/rewards/referral_rule.h"
#include "base/json.h"

namespace {

void checkCacheForm(const app::ReferralRuleParse& parse) {
    const base::Json cached = parse.toCacheJson();
    if (app::ReferralRuleParse::fromCacheJson(cached).toCacheJson() != cached) std::abort();
}

void checkPayout(const base::Json& payout) {
    const app::WithdrawalCurrencies choice = app::buildWithdrawalCurrencies(payout);
    if (choice.currencies.empty() || !choice.selected) std::abort();
    bool listed = false;
    for (const app::WithdrawalCurrency* currency : choice.currencies) {
        if (!currency || app::withdrawalCurrency(currency->code) != currency) std::abort();
        listed = listed || currency == choice.selected;
        if (const auto rate = app::withdrawalRate(payout, currency->code)) {
            (void)app::withdrawalFeePercent(*rate);
            (void)app::withdrawalPayoutPreview(123456, app::withdrawalFixedFee(payout).value_or(0), *rate);
        }
    }
    if (!listed) std::abort();
}

void checkReferralRule(const base::Json& rule) {
    app::ReferralRuleParse parse;
    try {
        parse = app::parseReferralRule(rule);
    } catch (const app::AppError&) {
        return;
    }
    if (parse.rewardTiers.size() > 5 || !parse.payoutConfig.is_object()) std::abort();
    for (const char* key :
         {"min_withdraw_config", "withdrawal_fee_config", "rate_fee_config", "supported_currencies"})
        if (!parse.payoutConfig.contains(key)) std::abort();
    (void)app::firstCommissionRatePercent(parse.firstCommissionRates);
    checkCacheForm(parse);
    checkPayout(parse.payoutConfig);
}

void checkCachedRule(const base::Json& cached) {
    try {
        checkCacheForm(app::ReferralRuleParse::fromCacheJson(cached));
    } catch (const app::AppError&) {
    }
}

// {"ticket": {...}, "message": {...}}: the appended message ends the conversation.
void checkConversation(const base::Json& value) {
    if (!value.is_object()) return;
    const base::Json ticket = value.value("ticket", base::Json::object());
    const base::Json message = value.value("message", base::Json::object());
    if (!ticket.is_object() || !message.is_object()) return;
    const base::Json before = app::buildConversation(ticket, true);
    const base::Json after = app::buildConversation(app::withAppendedResponse(ticket, message));
    if (before.empty() || after.size() != before.size() + 1 || after.back() != message) std::abort();
    if (!app::sameConversationEnd(after, after)) std::abort();
    for (const base::Json& m : after) (void)app::isOwnMessage(m);
}

// {"tickets": [...], "seen": {id: time}}.
void checkUnread(const base::Json& value) {
    if (!value.is_object()) return;
    const base::Json tickets = value.value("tickets", base::Json::array());
    app::TicketLastSeen seen;
    if (const auto it = value.find("seen"); it != value.end() && it->is_object())
        for (const auto& [id, time] : it->items())
            if (time.is_string()) seen[id] = time.get<std::string>();
    (void)app::hasUnreadTicket(tickets, seen);
    if (!tickets.is_array()) return;
    for (const base::Json& ticket : tickets) {
        (void)app::listTicketResponses(ticket);
        const std::string id = app::ticketIdText(ticket);
        if (id.empty() || id == "null") continue;
        seen[id] = app::seenTimeForTicket(ticket);
        if (app::isTicketUnread(ticket, seen)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto parsed = base::parseJson(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!parsed) return 0;
    switch (data[0] % 5) {
        case 0:
            checkReferralRule(*parsed);
            break;
        case 1:
            checkCachedRule(*parsed);
            break;
        case 2:
            checkPayout(*parsed);
            break;
        case 3:
            checkConversation(*parsed);
            break;
        default:
            checkUnread(*parsed);
            break;
    }
    return 0;
}
