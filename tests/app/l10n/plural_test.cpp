// Plural categories against ICU's rules, and the choice of forms with its fallbacks.
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <limits>
#include <memory>

#include "app/l10n/app_localizations.h"
#include "app/l10n/plural_rules.h"

namespace {

using app::Language;
using app::PluralCategory;

// Indexes by the enum's value, so this array must keep the order of PluralCategory. The words are
// the keywords ICU returns, which makes the two sides comparable as strings.
const char* nameOf(PluralCategory category) {
    static const char* const names[] = {"zero", "one", "two", "few", "many", "other"};
    return names[static_cast<int>(category)];
}

// The cast picks one overload of select, as a 64-bit integer would fit several equally well. It
// also limits n to 2,147,483,647, which the largest count used here, 2,000,000,000, respects.
std::string icuCategory(icu::PluralRules& rules, std::int64_t n) {
    std::string out;
    rules.select(static_cast<int32_t>(n)).toUTF8String(out);
    return out;
}

TEST(PluralCategory, AgreesWithIcuForIntegerCounts) {
    std::vector<std::int64_t> counts;
    // Many rules look at the last one or two digits, so a run up to 1200 passes through each
    // two-digit ending repeatedly.
    for (std::int64_t n = 0; n <= 1200; ++n) counts.push_back(n);
    // Some languages have a separate category for whole millions; 1000001 checks that its
    // neighbour does not get it.
    for (std::int64_t n : {1000000, 2000000, 1000001, 10000000, 1000000000, 2000000000}) counts.push_back(n);
    for (const app::LanguageInfo& info : app::languages()) {
        // Singapore Chinese is compared with the rules for zh.
        const std::string icuLocale = info.language == Language::zhSg ? "zh" : info.code;
        // Has to be reset for each language, because ICU functions do nothing when they are given
        // a status that already holds an error.
        UErrorCode status = U_ZERO_ERROR;
        // forLocale returns an object the caller must delete.
        std::unique_ptr<icu::PluralRules> rules(
            icu::PluralRules::forLocale(icu::Locale(icuLocale.c_str()), status));
        ASSERT_TRUE(U_SUCCESS(status)) << info.code;
        for (std::int64_t n : counts) {
            const std::string ours = nameOf(app::pluralCategory(info.language, n));
            ASSERT_EQ(ours, icuCategory(*rules, n)) << info.code << " " << n;
            // ICU is asked about n alone; a negative count must get the category of its magnitude.
            ASSERT_EQ(ours, nameOf(app::pluralCategory(info.language, -n))) << info.code << " -" << n;
        }
    }
}

TEST(PluralCategory, TableOfNamedCases) {
    struct Case {
        Language language;
        std::int64_t count;
        PluralCategory expected;
    };
    using enum PluralCategory;
    // Some rows trace the rules: Arabic 103 ends in 03 and is few, while 100 is other. Filipino 4
    // and 26 are other because they end in 4 and 6, while 5 and 10 are one. Russian 21 is one, but
    // 11 is many. The lowest 64-bit value has no positive counterpart in its type, so its
    // magnitude cannot be found by plain negation.
    const Case cases[] = {
        {Language::ar, 0, zero},
        {Language::ar, 1, one},
        {Language::ar, 2, two},
        {Language::ar, 3, few},
        {Language::ar, 11, many},
        {Language::ar, 100, other},
        {Language::ar, 103, few},
        {Language::ja, 1, other},
        {Language::fil, 5, one},
        {Language::fil, 10, one},
        {Language::fil, 4, other},
        {Language::fil, 26, other},
        {Language::ru, 21, one},
        {Language::ru, 22, few},
        {Language::ru, 11, many},
        {Language::ru, 12, many},
        {Language::ru, 0, many},
        {Language::hi, 0, one},
        {Language::en, 0, other},
        {Language::fr, 0, one},
        {Language::es, 0, other},
        {Language::pt, 1000000, many},
        {Language::it, 1000000, many},
        {Language::zhSg, 1, other},
        {Language::en, std::numeric_limits<std::int64_t>::min(), other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::pluralCategory(c.language, c.count), c.expected)
            << app::languageInfo(c.language).code << " " << c.count;
}

// Forms left out of the initializer are null and count as missing. An exact form for 0, 1 or 2 is
// tried before the language's category, and "other" is the last resort.
TEST(ChoosePluralForm, ExactCountsThenCategoryThenFallbacks) {
    const app::PluralForms english{.zero = "Z", .one = "O", .other = "X"};
    EXPECT_STREQ(app::choosePluralForm(english, Language::en, 0), "Z");  // exact 0 beats the rule
    EXPECT_STREQ(app::choosePluralForm(english, Language::en, 1), "O");
    EXPECT_STREQ(app::choosePluralForm(english, Language::en, -1), "O");  // category of the magnitude
    EXPECT_STREQ(app::choosePluralForm(english, Language::en, 2), "X");

    const app::PluralForms arabic{.zero = "0", .one = "1", .two = "2", .few = "F", .many = "M", .other = "X"};
    // For 111 the last two digits are 11, so Arabic picks many, just as for 11.
    const std::pair<std::int64_t, const char*> arabicCases[] = {{0, "0"},  {1, "1"},   {2, "2"},  {3, "F"},
                                                                {11, "M"}, {100, "X"}, {111, "M"}};
    for (const auto& [n, form] : arabicCases)
        EXPECT_STREQ(app::choosePluralForm(arabic, Language::ar, n), form) << n;

    // Without the exact forms the category decides; a missing form falls back.
    const app::PluralForms fewOnly{.few = "F", .other = "X"};
    EXPECT_STREQ(app::choosePluralForm(fewOnly, Language::ar, 0), "X");  // zero missing
    EXPECT_STREQ(app::choosePluralForm(fewOnly, Language::ar, 2), "F");  // two missing: few
    // A missing "many" goes straight to "other"; the detour through "few" belongs to "two".
    EXPECT_STREQ(app::choosePluralForm(fewOnly, Language::ar, 11), "X");
    const app::PluralForms otherOnly{.other = "X"};
    EXPECT_STREQ(app::choosePluralForm(otherOnly, Language::ar, 2), "X");  // two, then few, then other

    // The same two forms are tried under several languages, so the differences come from the rules
    // alone. Hindi counts 0 as one and English does not; Russian 21 is one and Japanese 21 is
    // other.
    const app::PluralForms hindi{.one = "O", .other = "X"};
    EXPECT_STREQ(app::choosePluralForm(hindi, Language::hi, 0), "O");  // the one category covers 0
    EXPECT_STREQ(app::choosePluralForm(hindi, Language::en, 0), "X");
    EXPECT_STREQ(app::choosePluralForm(hindi, Language::fil, 5), "O");
    EXPECT_STREQ(app::choosePluralForm(hindi, Language::ru, 21), "O");
    EXPECT_STREQ(app::choosePluralForm(hindi, Language::ja, 1), "O");  // exact 1 beats other-only
    EXPECT_STREQ(app::choosePluralForm(hindi, Language::ja, 21), "X");
}

// Checks real messages through their accessors. A count of 0 reads "Expired" where the message has
// a zero form, but "hours" where it has none and falls to "other".
TEST(PluralMessages, EnglishForms) {
    const app::AppLocalizationsEn en;
    EXPECT_EQ(en.daysRemaining(0), "Expired");
    EXPECT_EQ(en.daysRemaining(1), "1 day remaining");
    EXPECT_EQ(en.daysRemaining(2), "2 days remaining");
    EXPECT_EQ(en.daysRemaining(-3), "-3 days remaining");
    EXPECT_EQ(en.serversAvailable(0), "No servers");
    EXPECT_EQ(en.serversAvailable(1), "1 server available");
    EXPECT_EQ(en.serversAvailable(21), "21 servers available");
    EXPECT_EQ(en.hourUnit(1), "hour");
    EXPECT_EQ(en.hourUnit(0), "hours");
    EXPECT_EQ(en.hourUnit(2), "hours");
    EXPECT_EQ(en.dayUnit(-1), "day");
    EXPECT_EQ(en.minuteUnit(1000000), "minutes");
}

}  // namespace
