// The withdrawal dialog's rules: the currency table and its first choice, the
// validators per currency layout, the request texts, and the fee arithmetic.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/screens/wallet/page/withdrawal_currency.h"
#include "app/screens/wallet/page/withdrawal_form.h"

namespace {

using app::WithdrawalField;
using base::Json;
using F = WithdrawalField;

const app::AppLocalizationsEn kEnTexts;

// Joins the codes in the order of the rows, with a comma before each but the first, so one string
// comparison checks both content and order.
std::string codesOf(const std::vector<const app::WithdrawalCurrency*>& rows) {
    std::string out;
    for (const auto* row : rows) out += std::string(out.empty() ? "" : ",") + row->code;
    return out;
}

TEST(WithdrawalCurrencies, DisplayOrderAndFirstChoice) {
    struct Case {
        const char* name;
        Json payout;
        std::set<std::string> supported;
        const char* selected;
    };
    // Without a usable list the supported set falls back to HKD, AUD and CNY. The selected row is
    // the first supported one in display order: AUD comes before HKD, and HKD before CNY. "XXX" is
    // kept as supported but matches no row, so the choice falls to the first row, AED.
    const Case cases[] = {
        {"no list", Json::object(), {"HKD", "AUD", "CNY"}, "AUD"},
        {"empty list", Json{{"supported_currencies", Json::array()}}, {"HKD", "AUD", "CNY"}, "AUD"},
        {"lower-case codes", Json{{"supported_currencies", {"hkd", "cny"}}}, {"HKD", "CNY"}, "HKD"},
        {"unknown codes", Json{{"supported_currencies", {"XXX"}}}, {"XXX"}, "AED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = app::buildWithdrawalCurrencies(c.payout);
        EXPECT_EQ(built.supported, c.supported);
        // Both sides are C strings, so EXPECT_EQ would compare the pointers and not the letters.
        EXPECT_STREQ(built.selected->code, c.selected);
        // The list is the same in each case: support decides the selection and removes no row. The
        // order is not purely alphabetical, since CNY stands between USD and VND.
        EXPECT_EQ(codesOf(built.currencies),
                  "AED,AUD,BDT,CAD,EUR,GBP,HKD,IDR,INR,JPY,MXN,MYR,NZD,PHP,PKR,SGD,THB,TRY,USD,CNY,VND");
    }
}

TEST(WithdrawalCurrencies, FieldTexts) {
    EXPECT_EQ(app::withdrawalKeyText(kEnTexts, "iban"), "IBAN");
    EXPECT_EQ(app::withdrawalKeyText(kEnTexts, "sortCodeHint"), "e.g. 04-00-04");
    EXPECT_EQ(app::withdrawalKeyText(kEnTexts, "bsb"), "BSB Number");
    // An empty key gives an empty text, while an unknown key comes back as itself, so a missing
    // text shows up on screen as its key.
    EXPECT_EQ(app::withdrawalKeyText(kEnTexts, ""), "");
    EXPECT_EQ(app::withdrawalKeyText(kEnTexts, "unknownKey"), "unknownKey");
    EXPECT_EQ(app::withdrawalInstruction("TRY", kEnTexts), "Enter your Turkish IBAN (starts with TR).");
    EXPECT_EQ(app::withdrawalInstruction("XXX", kEnTexts), "");
    // The hint examples keep their shapes: an IFSC code of 11 and a SWIFT/BIC code of 8 letters.
    const std::string ifsc = app::withdrawalKeyText(kEnTexts, "ifscHint").substr(5);
    // The substr(5) above drops the leading "e.g. ", which leaves the bare example.
    EXPECT_EQ(ifsc.size(), 11u);
    // The fifth character of an IFSC code is always a zero, between the bank's four letters and
    // the branch.
    EXPECT_EQ(ifsc[4], '0');
    EXPECT_EQ(app::withdrawalKeyText(kEnTexts, "swiftCodeHint").substr(5).size(), 8u);
}

// Fills just the fields the currency shows and leaves the others empty. The value has blanks
// around it, so it passes only where a validator finds something left after trimming.
app::WithdrawalInputs filled(const app::WithdrawalCurrency& currency) {
    app::WithdrawalInputs in;
    for (F f : app::shownWithdrawalFields(currency)) in[f] = " x ";
    return in;
}

TEST(WithdrawalForm, LayoutsAndWhatTheyAsk) {
    struct Case {
        const char* code;
        std::vector<F> fields;
    };
    // One currency for each layout under test. The fields are compared as a vector, so their order
    // on the form is checked as well as their presence. The last one listed is the one blanked
    // below.
    const Case cases[] = {
        {"CNY", {F::name, F::account1}},
        {"EUR", {F::name, F::account1, F::address, F::city, F::postal}},
        {"HKD", {F::name, F::account1, F::account2, F::address, F::city, F::postal}},
        {"AUD", {F::name, F::account1, F::account2, F::address, F::city, F::postal, F::secondPostal}},
        {"CAD", {F::name, F::account1, F::account2, F::account3, F::address, F::city, F::postal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto& currency = *app::withdrawalCurrency(c.code);
        EXPECT_EQ(app::shownWithdrawalFields(currency), c.fields);
        app::WithdrawalInputs in = filled(currency);
        EXPECT_TRUE(app::isWithdrawalFormComplete(currency, in));
        EXPECT_TRUE(app::validateWithdrawalForm(currency, in, kEnTexts).empty());
        // A single blank field is enough to make the form incomplete. The last shown field is
        // taken, so a check that stopped early would be noticed.
        in[c.fields.back()] = "   ";
        EXPECT_FALSE(app::isWithdrawalFormComplete(currency, in)) << "blanks count as empty";
    }
}

TEST(WithdrawalForm, ValidatorMessagesAndLimits) {
    struct Case {
        const char* code;
        F field;
        std::string value;
        std::string message;  // "" accepted
    };
    const std::string n100(100, 'n'), n101(101, 'n');
    // The limits are tested at their edge: 100 characters pass and 101 fail for a name, 20 pass
    // and 21 fail for a EUR postal code. The same field can follow other rules in another layout:
    // the AUD postal part takes 40 characters, and the second HKD account part takes 300 and is
    // merely required.
    const Case cases[] = {
        {"EUR", F::name, "", "Enter account holder name"},
        {"CNY", F::name, "  ", "Enter name (pinyin)"},
        {"EUR", F::name, n100, ""},
        {"EUR", F::name, n101, "Name is too long (max 100 characters)"},
        {"EUR", F::name, "  " + n100 + "  ", ""},  // measured trimmed
        {"EUR", F::account1, "", "Enter account number"},
        {"EUR", F::account1, n101, "Account number is too long (max 100 characters)"},
        {"HKD", F::account2, "", "Required"},
        {"HKD", F::account2, std::string(300, '1'), ""},
        {"EUR", F::address, std::string(201, 'a'), "Address is too long (max 200 characters)"},
        {"EUR", F::address, "", "Enter street address"},
        {"EUR", F::city, std::string(101, 'c'), "City name is too long (max 100 characters)"},
        {"EUR", F::postal, std::string(20, '1'), ""},
        {"EUR", F::postal, std::string(21, '1'), "Postal code is too long (max 20 characters)"},
        {"EUR", F::postal, "", "Enter postal code"},
        {"AUD", F::postal, std::string(40, 'N'), ""},
        {"AUD", F::secondPostal, "", "Required"},
        // UTF-16 units: 100 letters outside the basic plane are 200 units.
        {"EUR", F::name,
         [] {
             std::string s;
             // Each round adds one character of four UTF-8 bytes, which is two UTF-16 units.
             // Fifty-one of them make 102 units and are refused, though counted as characters they
             // would be well under 100.
             for (int i = 0; i < 51; ++i) s += "\xF0\x9F\x98\x80";
             return s;
         }(),
         "Name is too long (max 100 characters)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(static_cast<int>(c.field)) + " " + c.message);
        const auto& currency = *app::withdrawalCurrency(c.code);
        app::WithdrawalInputs in = filled(currency);
        // The other shown fields hold valid text, so the one overwritten here is the only possible
        // source of an error. That is why exactly one error is expected below.
        in[c.field] = c.value;
        const auto errors = app::validateWithdrawalForm(currency, in, kEnTexts);
        if (c.message.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].field, c.field);
            EXPECT_EQ(errors[0].message, c.message);
        }
    }
}

TEST(WithdrawalForm, RequestTexts) {
    app::WithdrawalInputs in;
    in.name = " Li Wei ";
    in.account1 = " li@example.test ";
    // CNY shows no address, city or postal field, so whatever these hold must stay out of its
    // submission. The same address is sent once the currency is AUD.
    in.address = "ignored";
    in.city = "ignored";
    in.postal = "ignored";
    const auto cny = app::withdrawalSubmission(*app::withdrawalCurrency("CNY"), in);
    EXPECT_EQ(cny.name, "Li Wei");
    EXPECT_EQ(cny.account, "li@example.test");
    // The three are joined so that one comparison proves each of them empty.
    EXPECT_EQ(cny.address + cny.city + cny.post, "");
    EXPECT_EQ(cny.targetCurrency, "CNY");

    // The same inputs are reused, so the name and address set above carry over.
    in.account1 = "062000";
    in.account2 = " 12345678";
    in.postal = "NSW ";
    in.secondPostal = " 2000";
    const auto aud = app::withdrawalSubmission(*app::withdrawalCurrency("AUD"), in);
    // Each part is trimmed before the join, so the blank in front of the second part does not
    // become a double space.
    EXPECT_EQ(aud.account, "062000 12345678");
    EXPECT_EQ(aud.post, "NSW 2000");
    EXPECT_EQ(aud.address, "ignored");

    in.account3 = "7654321";
    // JPY takes a third account part, joined in the same way.
    EXPECT_EQ(app::withdrawalSubmission(*app::withdrawalCurrency("JPY"), in).account,
              "062000 12345678 7654321");

    in.clearAccountDetails();
    // The name keeps even its outer blanks: clearing does not touch it, and trimming happens only
    // in the submission.
    EXPECT_EQ(in.name, " Li Wei ");
    EXPECT_EQ(in.account1 + in.account2 + in.account3 + in.address + in.city + in.postal + in.secondPostal,
              "");
}

TEST(WithdrawalForm, FeesAndPayout) {
    const Json payout{{"withdrawal_fee_config", 200},
                      {"rate_fee_config", {{"HKD", 0.97}, {"EUR", 0.985}, {"AUD", 1}, {"X", 1.02}}}};
    EXPECT_EQ(app::withdrawalFixedFee(payout), 200);
    // A fraction is cut off and not rounded: 250.9 gives 250. A missing fee is reported as no
    // value, which differs from a fee of zero.
    EXPECT_EQ(app::withdrawalFixedFee(Json{{"withdrawal_fee_config", 250.9}}), 250);
    EXPECT_EQ(app::withdrawalFixedFee(Json::object()), std::nullopt);
    char text[32];
    // Computed as (50000 - 200) * 0.97 = 48306 hundredths, returned in whole units as 483.06.
    // Printing two decimals keeps floating point noise out of the comparison.
    std::snprintf(text, sizeof text, "%.2f",
                  app::withdrawalPayoutPreview(50000, 200, *app::withdrawalRate(payout, "HKD")));
    EXPECT_STREQ(text, "483.06");
    EXPECT_EQ(std::lround(app::withdrawalFeePercent(*app::withdrawalRate(payout, "HKD"))), 3);
    // The exact percentage is 1.5, which rounds away from zero to 2.
    EXPECT_EQ(std::lround(app::withdrawalFeePercent(*app::withdrawalRate(payout, "EUR"))), 2);
    EXPECT_EQ(std::lround(app::withdrawalFeePercent(*app::withdrawalRate(payout, "AUD"))), 0);
    // A rate above 1 pays out more than it takes, so the percentage turns negative instead of
    // stopping at zero.
    EXPECT_EQ(std::lround(app::withdrawalFeePercent(*app::withdrawalRate(payout, "X"))), -2);
    // A currency without a rate yields no value, not a rate of 1.
    EXPECT_EQ(app::withdrawalRate(payout, "CNY"), std::nullopt);
}

}  // namespace
