// How wallet transactions read: filters, signs, icons, titles and relative times.
#include "app/screens/wallet/page/transaction_texts.h"

#include <gtest/gtest.h>

#include "app/l10n/app_locale.h"
#include "app/l10n/language.h"

namespace {

using base::Json;

// Shared by the whole file: some expected titles and labels are read from it, and the last test
// uses its wording as the one other languages must differ from.
const app::AppLocalizationsEn kEn;

TEST(TransactionTexts, FiltersSignsAndColours) {
    // Amounts are whole cents, so 1250 reads as 12.50. The object without an amount has to behave
    // as a zero amount does.
    const Json zero{{"amount", 0}}, in{{"amount", 1250}}, out{{"amount", -500}}, none = Json::object();
    // Zero is neither income nor expense, so it fails both of these filters and passes just "all".
    for (const char* filter : {"credit", "debit"})
        EXPECT_FALSE(app::passesTransactionFilter(zero, filter)) << filter;
    EXPECT_TRUE(app::passesTransactionFilter(zero, "all"));
    EXPECT_TRUE(app::passesTransactionFilter(in, "credit"));
    EXPECT_TRUE(app::passesTransactionFilter(out, "debit"));
    // Nothing at all reads as "+" and red, like money out.
    struct Case {
        Json transaction;
        const char* text;
        app::TransactionTone tone;
    };
    // Sign and tone are decided separately: zero takes the plus sign but the Debit tone. 0.4 is
    // above zero yet less than a cent, so it has to be coloured as the A$0.00 it shows, not as a
    // credit.
    const Case cases[] = {
        {in, "+A$12.50", app::TransactionTone::Credit},
        {out, "-A$5.00", app::TransactionTone::Debit},
        {zero, "+A$0.00", app::TransactionTone::Debit},
        {Json{{"amount", 0.4}}, "+A$0.00", app::TransactionTone::Debit},
        {none, "+A$0.00", app::TransactionTone::Debit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transaction.dump());
        EXPECT_EQ(app::transactionAmountText(c.transaction), c.text);
        EXPECT_EQ(app::transactionTone(c.transaction), c.tone);
    }
}

TEST(TransactionTexts, IconsAndTitles) {
    // The second plan's id is the number 7, while a reference holds text. The "product:7" case
    // below relies on that difference in type to find no plan.
    const Json plans =
        Json::array({{{"id", "plan-monthly"}, {"name", "Monthly"}}, {{"id", 7}, {"name", "Seven"}}});
    // The brackets prove that the plan's name went through the namer: "Monthly" has to come out as
    // "<Monthly>".
    const app::PlanNamer namer = [](const std::string& name) { return "<" + name + ">"; };
    struct Case {
        Json transaction;
        const char* icon;
        std::string title;
    };
    // The plan's name needs an exact match: the space after the comma in "order:9,
    // product:plan-monthly" is enough to lose it. The capitalised reason "Purchase" still gets the
    // cart icon but no plan name. A reason without wording of its own, such as "refund", is shown
    // as it came, and a missing one gives an empty title.
    const Case cases[] = {
        {{{"reason", "purchase"}, {"reference", "order:9,product:plan-monthly"}},
         "cart-shopping",
         "Purchase: <Monthly>"},
        {{{"reason", "purchase"}, {"reference", "product:unknown"}}, "cart-shopping", "Purchase"},
        {{{"reason", "purchase"}, {"reference", "order:9, product:plan-monthly"}},
         "cart-shopping",
         "Purchase"},
        {{{"reason", "purchase"}, {"reference", "product:7"}},
         "cart-shopping",
         "Purchase"},  // a text id is no number
        {{{"reason", "Purchase"}, {"reference", "product:plan-monthly"}}, "cart-shopping", "Purchase"},
        {{{"reason", "withdrawal"}}, "circle-minus", "Withdrawal"},
        {{{"reason", "deposit"}}, "circle-plus", "Deposit"},
        {{{"reason", "commission_reversal"}},
         "gift",
         std::string(kEn.text(app::MessageId::referralRewardReversed))},
        {{{"reason", "promo_cashback"}}, "credit-card", std::string(kEn.text(app::MessageId::promoCashback))},
        {{{"reason", "refund"}}, "receipt", "refund"},
        {Json::object(), "receipt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transaction.dump());
        EXPECT_EQ(app::transactionIconName(c.transaction), c.icon);
        EXPECT_EQ(app::transactionTitle(kEn, c.transaction, plans, namer), c.title);
    }
    // The same transaction gave "Purchase: <Monthly>" above, so the plan list alone makes the
    // difference.
    EXPECT_EQ(app::transactionTitle(kEn, cases[0].transaction, Json::array(), namer), "Purchase")
        << "no plans";
}

TEST(TransactionTexts, StatusIsTheTransactionsOwn) {
    // A missing status and an empty one both give no label at all, not an empty label. "held"
    // takes the clearing message, and an unlisted status such as "rejected" passes through
    // unchanged.
    const std::pair<Json, std::optional<std::string>> cases[] = {
        {Json::object(), std::nullopt},
        {{{"status", ""}}, std::nullopt},
        {{{"status", "completed"}}, "Completed"},
        {{{"reason", "withdrawal"}, {"status", "pending"}}, "Pending"},
        {{{"reason", "withdrawal"}, {"status", "held"}}, std::string(kEn.text(app::MessageId::clearing))},
        {{{"status", "rejected"}}, "rejected"},
    };
    for (const auto& [transaction, label] : cases)
        EXPECT_EQ(app::transactionStatusLabel(kEn, transaction), label) << transaction.dump();
}

TEST(TransactionTexts, RelativeTimesInTheCataloguesWordsAndPlurals) {
    // A fixed moment is passed in as the present, so the results don't depend on when the test
    // runs.
    const base::UtcTime now = base::UtcTime::fromCivil(2026, 3, 10, 12, 0, 0);
    // Counts back from now in seconds. A negative value lies ahead: ago(-30) is half a minute in
    // the future and still reads "Just now".
    auto ago = [&](std::int64_t seconds) {
        return base::UtcTime::fromEpochMicros(now.epochMicros() - seconds * 1'000'000).toIso8601();
    };
    const app::AppLocalizationsRu ru;
    const app::AppLocalizationsAr ar;
    const app::AppLocalizationsDe de;
    struct Case {
        // A reference, so the catalogues above have to outlive the table of cases.
        const app::AppLocalizations& texts;
        std::optional<std::string> text;
        std::string expected;
    };
    // Counts are rounded down to whole units: 90 minutes is 1 hour, 45 days is 1 month, 200 days
    // is 6 months. Text that isn't accepted as a time, including one with a +02:00 offset, comes
    // back unchanged. The Russian and Arabic rows pick counts that need different plural forms: 21
    // takes the Russian singular, and 2 has an Arabic form without a digit.
    const Case cases[] = {
        {kEn, std::nullopt, ""},
        {kEn, "", ""},
        {kEn, ago(59), "Just now"},
        {kEn, ago(-30), "Just now"},
        {kEn, ago(60), "1 minute ago"},
        {kEn, ago(5 * 60), "5 minutes ago"},
        {kEn, ago(90 * 60), "1 hour ago"},
        {kEn, ago(3 * 3600), "3 hours ago"},
        {kEn, ago(36 * 3600), "Yesterday"},
        {kEn, ago(3 * 86400), "3 days ago"},
        {kEn, ago(8 * 86400), "1 week ago"},
        {kEn, ago(45 * 86400), "1 month ago"},
        {kEn, ago(200 * 86400), "6 months ago"},
        {kEn, ago(730 * 86400), "2 years ago"},
        {kEn, "2026-03-10T11:00:00", "1 hour ago"},  // no zone: read as UTC
        {kEn, "2026-03-10T11:00:00+02:00", "2026-03-10T11:00:00+02:00"},
        {kEn, "yesterday", "yesterday"},
        // Languages with more forms than two.
        {ru, ago(3600), "1 час назад"},
        {ru, ago(3 * 3600), "3 часа назад"},
        {ru, ago(5 * 3600), "5 часов назад"},
        {ru, ago(21 * 3600), "21 час назад"},
        {ar, ago(3600), "قبل ساعة واحدة"},
        {ar, ago(2 * 3600), "قبل ساعتين"},
        {ar, ago(5 * 3600), "قبل 5 ساعات"},
        {ar, ago(11 * 3600), "قبل 11 ساعة"},
        {ar, ago(36 * 3600), "أمس"},
        {de, ago(2 * 86400), "Vor 2 Tagen"},
        {de, ago(60), "Vor 1 Minute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.texts.localeName()) + " " + c.text.value_or("<none>"));
        EXPECT_EQ(app::relativeTimeText(c.texts, c.text, now), c.expected);
    }
}

// Every language answers every relative time in its own words, with a number
// where a count is shown.
TEST(TransactionTexts, EveryLanguageHasItsRelativeTimes) {
    const base::UtcTime now = base::UtcTime::fromCivil(2026, 3, 10, 12, 0, 0);
    // One span for each counted unit from minutes to years: 14 days reads in weeks, 60 days in
    // months and 800 days in years.
    const std::int64_t spans[] = {60, 2 * 3600, 3 * 86400, 14 * 86400, 60 * 86400, 800 * 86400};
    for (const app::LanguageInfo& info : app::languages()) {
        // English is the wording compared against, so it would fail the inequality below.
        if (info.language == app::Language::en) continue;
        // Building from the listed code also checks that each listed language has a catalogue. The
        // assertion ends the test before value() is used on a failed result.
        auto made = app::createLocalizations(app::AppLocale::fromIdentifier(info.code));
        ASSERT_TRUE(made.ok()) << info.code;
        const app::LocalizationsPtr texts = made.value();
        for (const std::int64_t seconds : spans) {
            const std::string when =
                base::UtcTime::fromEpochMicros(now.epochMicros() - seconds * 1'000'000).toIso8601();
            const std::string shown = app::relativeTimeText(*texts, when, now);
            EXPECT_NE(shown, app::relativeTimeText(kEn, when, now)) << info.code << " " << seconds;
            // A placeholder left in the text would mean that a plural form was chosen but its
            // number never filled in.
            EXPECT_EQ(shown.find("{count}"), std::string::npos) << info.code << " " << shown;
        }
        // 36 hours gives the day-before phrase, which has no count and so isn't covered by the
        // spans above.
        const std::string dayBefore =
            base::UtcTime::fromEpochMicros(now.epochMicros() - 36 * 3600'000'000LL).toIso8601();
        EXPECT_NE(app::relativeTimeText(*texts, dayBefore, now), "Yesterday") << info.code;
    }
}

}  // namespace
