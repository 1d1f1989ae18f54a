// How wallet transactions read: filters, signs, icons, titles and relative times.
#include "app/screens/wallet/page/transaction_texts.h"

#include <gtest/gtest.h>

namespace {

using base::Json;

const app::AppLocalizationsEn kEn;

TEST(TransactionTexts, FiltersSignsAndColours) {
    const Json zero{{"amount", 0}}, in{{"amount", 1250}}, out{{"amount", -500}}, none = Json::object();
    for (const char* filter : {"credit", "debit"}) EXPECT_FALSE(app::passesTransactionFilter(zero, filter)) << filter;
    EXPECT_TRUE(app::passesTransactionFilter(zero, "all"));
    EXPECT_TRUE(app::passesTransactionFilter(in, "credit"));
    EXPECT_TRUE(app::passesTransactionFilter(out, "debit"));
    EXPECT_EQ(app::transactionAmountText(zero), "+A$0.00");
    EXPECT_EQ(app::transactionAmountText(in), "+A$12.50");
    EXPECT_EQ(app::transactionAmountText(out), "-A$5.00");
    EXPECT_FALSE(app::isCreditTransaction(zero));
    EXPECT_FALSE(app::isCreditTransaction(none));
    EXPECT_TRUE(app::isCreditTransaction(in));
}

TEST(TransactionTexts, IconsAndTitles) {
    const Json plans = Json::array({{{"id", "plan-monthly"}, {"name", "Monthly"}}, {{"id", 7}, {"name", "Seven"}}});
    const app::PlanNamer namer = [](const std::string& name) { return "<" + name + ">"; };
    struct Case {
        Json transaction;
        const char* icon;
        std::string title;
    };
    const Case cases[] = {
        {{{"reason", "purchase"}, {"reference", "order:9,product:plan-monthly"}}, "cart-shopping", "Purchase: <Monthly>"},
        {{{"reason", "purchase"}, {"reference", "product:unknown"}}, "cart-shopping", "Purchase"},
        {{{"reason", "purchase"}, {"reference", "order:9, product:plan-monthly"}}, "cart-shopping", "Purchase"},
        {{{"reason", "purchase"}, {"reference", "product:7"}}, "cart-shopping", "Purchase"},  // a text id is no number
        {{{"reason", "Purchase"}, {"reference", "product:plan-monthly"}}, "cart-shopping", "Purchase"},
        {{{"reason", "withdrawal"}}, "circle-minus", "Withdrawal"},
        {{{"reason", "deposit"}}, "circle-plus", "Deposit"},
        {{{"reason", "commission_reversal"}}, "gift", std::string(kEn.text(app::MessageId::referralRewardReversed))},
        {{{"reason", "promo_cashback"}}, "credit-card", std::string(kEn.text(app::MessageId::promoCashback))},
        {{{"reason", "refund"}}, "receipt", "refund"},
        {Json::object(), "receipt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transaction.dump());
        EXPECT_EQ(app::transactionIconName(c.transaction), c.icon);
        EXPECT_EQ(app::transactionTitle(kEn, c.transaction, plans, namer), c.title);
    }
    EXPECT_EQ(app::transactionTitle(kEn, cases[0].transaction, Json::array(), namer), "Purchase") << "no plans";
}

TEST(TransactionTexts, StatusIsTheTransactionsOwn) {
    const std::pair<Json, std::string> cases[] = {
        {Json::object(), "Completed"},
        {{{"status", "completed"}}, "Completed"},
        {{{"reason", "withdrawal"}, {"status", "pending"}}, "Pending"},
        {{{"reason", "withdrawal"}, {"status", "held"}}, std::string(kEn.text(app::MessageId::clearing))},
        {{{"status", "rejected"}}, "rejected"},
    };
    for (const auto& [transaction, label] : cases)
        EXPECT_EQ(app::transactionStatusLabel(kEn, transaction), label) << transaction.dump();
}

TEST(TransactionTexts, RelativeTimes) {
    const base::UtcTime now = base::UtcTime::fromCivil(2026, 3, 10, 12, 0, 0);
    auto ago = [&](std::int64_t seconds) {
        return base::UtcTime::fromEpochMicros(now.epochMicros() - seconds * 1'000'000).toIso8601();
    };
    struct Case {
        std::optional<std::string> text;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {ago(59), "Just now"},
        {ago(-30), "Just now"},
        {ago(5 * 60), "5 min ago"},
        {ago(90 * 60), "1 hours ago"},
        {ago(36 * 3600), "Yesterday"},
        {ago(3 * 86400), "3 days ago"},
        {ago(8 * 86400), "1 week ago"},
        {ago(45 * 86400), "1 month ago"},
        {ago(200 * 86400), "6 months ago"},
        {ago(730 * 86400), "2 years ago"},
        {"2026-03-10T11:00:00", "1 hours ago"},  // no zone: read as UTC
        {"2026-03-10T11:00:00+02:00", "2026-03-10T11:00:00+02:00"},
        {"yesterday", "yesterday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(app::relativeTimeText(c.text, now), c.expected);
    }
}

}  // namespace
