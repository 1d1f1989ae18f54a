// The card entry rules, and the card form that applies them to the user's edits.
#include "app/screens/shop/checkout/card_rules.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/screens/shop/checkout/card_form.h"
#include "tests/support/wait.h"

namespace {

using app::CardType;

TEST(CardRules, BrandByPrefix) {
    const struct {
        const char* number;
        CardType type;
    } cases[] = {
        {"4242 4242 4242 4242", CardType::visa},
        {"2221000000000009", CardType::mastercard},
        {"2720", CardType::mastercard},
        {"2220", CardType::unknown},
        {"2721", CardType::unknown},
        {"5500", CardType::mastercard},
        {"378282246310005", CardType::amex},
        {"6011", CardType::discover},
        {"622126", CardType::discover},  // the discover range comes before unionpay's "62"
        {"622925", CardType::discover},
        {"622125", CardType::unionpay},
        {"62", CardType::unionpay},
        {"644", CardType::discover},
        {"64", CardType::unknown},  // shorter than the range's low end
        {"65", CardType::discover},
        {"35", CardType::unknown},
        {"3528", CardType::jcb},
        {"3589", CardType::jcb},
        {"3590", CardType::unknown},
        {"4-2a4", CardType::visa},  // only the digits count
        {"", CardType::unknown},
        {"abc", CardType::unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(app::detectCardType(c.number), c.type) << c.number;
}

TEST(CardRules, NumberLengthAndChecksum) {
    const struct {
        const char* number;
        bool valid;
    } cases[] = {
        {"4242424242424242", true},
        {"4242 4242 4242 4242", true},
        {"4242424242424241", false},     // last digit changed
        {"378282246310005", true},       // 15 digits
        {"4222222222222", true},         // 13 digits
        {"422222222222", false},         // 12 digits
        {"4242424242424242420", false},  // 19 digits, bad sum
        {"6011000990139424", true},
        {"424242424242424242424242424242", false},  // 30 digits
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::isValidCardNumber(c.number), c.valid) << c.number;
}

TEST(CardRules, ExpiryAgainstTodaysMonth) {
    const app::CalendarMonth today{2026, 7};
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"07/26", true},                                                          // this month
        {"06/26", false},                                                         // last month
        {"12/26", true},    {"01/27", true},  {"12/25", false},                   // last year
        {"13/29", false},   {"00/29", false}, {"00/00", false}, {"7/29", false},  // not five characters
        {"07/2029", false}, {"07-29", false},                                     // no "/"
        {"07/2/", false},                                                         // three parts
        {"ab/29", false},   {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::isValidCardExpiry(c.text, today), c.valid) << c.text;
}

TEST(CardRules, ExpiryReadsTheLocalClock) {
    testsupport::VirtualTime time;  // 2026-01-01T00:00:00Z
    const app::CalendarMonth now = app::currentLocalMonth();
    const std::string year = std::to_string(now.year % 100);
    char thisMonth[6];
    std::snprintf(thisMonth, sizeof thisMonth, "%02d/%s", now.month, year.c_str());
    EXPECT_TRUE(app::isValidCardExpiry(thisMonth));
    EXPECT_FALSE(app::isValidCardExpiry("12/" + std::to_string(now.year % 100 - 1)));
}

struct CardFormTest : ::testing::Test {
    app::CardForm form;
};

TEST_F(CardFormTest, FormatsEditsAsItsFieldsDo) {
    form.editNumber("4242 4242 abc 4242 4242 999");
    EXPECT_EQ(form.number(), "4242 4242 4242 4242");  // letters gone, at most 16 digits
    form.editNumber(QString(30, u'4'));
    EXPECT_EQ(form.number(), "4444 4444 4444 4444");
    form.editExpiry("0729");
    EXPECT_EQ(form.expiry(), "07/29");
    form.editExpiry("07/29/31");
    EXPECT_EQ(form.expiry(), "07/29");
    form.editCvc("12a345");
    EXPECT_EQ(form.cvc(), "123");
}

TEST_F(CardFormTest, ChecksEnableThePayButtonTogether) {
    testsupport::VirtualTime time;  // 2026
    form.editNumber("4242424242424242");
    form.editExpiry("0729");
    EXPECT_FALSE(form.complete());
    form.editCvc("12");
    EXPECT_FALSE(form.cvcValid());
    form.editCvc("123");
    EXPECT_TRUE(form.numberValid());
    EXPECT_TRUE(form.expiryValid());
    EXPECT_TRUE(form.complete());
    form.editNumber("4242424242424241");
    EXPECT_FALSE(form.complete());
}

TEST_F(CardFormTest, FocusMovesOnOnlyFromTheFocusedField) {
    QSignalSpy moves(&form, &app::CardForm::focusRequested);
    form.editNumber("424242424242424", true);
    EXPECT_EQ(moves.count(), 0);
    form.editNumber("4242424242424242", false);
    EXPECT_EQ(moves.count(), 0);
    form.editNumber("4242424242424242", true);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.takeFirst().at(0).value<app::CardForm::Field>(), app::CardForm::Field::Expiry);
    form.editExpiry("1399", true);  // an invalid date moves on as well
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.takeFirst().at(0).value<app::CardForm::Field>(), app::CardForm::Field::Cvc);
    EXPECT_FALSE(form.expiryValid());
}

TEST_F(CardFormTest, ABrandChangeRechecksAndCutsTheCvc) {
    form.editNumber("378282246310005");
    EXPECT_EQ(form.cardType(), CardType::amex);
    EXPECT_EQ(form.cvcLength(), 4);
    form.editCvc("1234");
    EXPECT_TRUE(form.cvcValid());
    // The same four digits are too many for a visa: cut to three, and valid as three.
    form.editNumber("4242424242424242");
    EXPECT_EQ(form.cvc(), "123");
    EXPECT_TRUE(form.cvcValid());
    // Three digits are too few for an amex.
    form.editNumber("378282246310005");
    EXPECT_EQ(form.cvc(), "123");
    EXPECT_FALSE(form.cvcValid());
}

TEST_F(CardFormTest, BrandGlyphs) {
    EXPECT_EQ(form.brandIcon(), "");
    EXPECT_EQ(app::CardForm::acceptedBrandList().size(), 3);
    form.editNumber("6200");
    EXPECT_EQ(form.brandIcon(), "credit-card");  // unionpay has no glyph of its own
    EXPECT_EQ(form.brandColor(), QColor::fromRgba(0xFF003B6F));
    form.editNumber("3528");
    EXPECT_EQ(form.brandIcon(), "cc-jcb");
}

TEST_F(CardFormTest, ClearDropsTheValues) {
    form.editNumber("4242424242424242");
    form.editExpiry("0729");
    form.editCvc("123");
    QSignalSpy checks(&form, &app::CardForm::checksChanged);
    form.clear();
    EXPECT_TRUE(form.number().isEmpty());
    EXPECT_TRUE(form.expiry().isEmpty());
    EXPECT_TRUE(form.cvc().isEmpty());
    EXPECT_EQ(form.cardType(), CardType::unknown);
    EXPECT_FALSE(form.numberValid() || form.expiryValid() || form.cvcValid());
    EXPECT_EQ(checks.count(), 1);
    const app::CardDetails details = form.details();
    EXPECT_TRUE(details.number.empty() && details.expiry.empty() && details.cvc.empty());
}

}  // namespace
