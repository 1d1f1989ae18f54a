// Each row of the account forms' rule table, the reset flow's checks and the two
// input filters, including the inputs no form may send.
#include "app/screens/account/login/account_form_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using app::FieldMessage;
using app::MessageId;
using Rule = std::function<FieldMessage(std::string_view)>;

// One case of the table. The rule's name is kept beside the function because a std::function
// cannot say what it holds, and the trace needs a name. An expected std::nullopt means that the
// rule accepts the input.
struct Row {
    const char* rule;
    Rule check;
    std::string input;
    FieldMessage expected;
};

// Well formed apart from its length, so a pattern without an upper bound would let it through.
const std::string kLongLocal = std::string(10'000, 'a') + "@example.com";
// The parentheses pick the count-and-character constructor, which gives 10,000 letters. Braces
// would be read as a list of characters.
const std::string kLongPassword(10'000, 'p');

// Built on call rather than as a global, so both long constants above are initialised before rows
// copy them.
std::vector<Row> rows() {
    // Holding the six free functions as Rule lets rows with different checks share one column
    // type.
    const Rule identifier = app::validateLoginIdentifier, loginPassword = app::validateLoginPassword,
               resetEmail = app::validateResetEmail, signupUser = app::validateSignupUsername,
               signupEmail = app::validateSignupEmail, signupPassword = app::validateSignupPassword;
    // Neighbouring rows mark the limits: seven letters are refused as an identifier and eight
    // pass, five characters are refused as a new password and six spaces pass. Outer blanks are
    // ignored for the identifier and the sign-up username, but they make the reset and sign-up
    // addresses invalid. The control-character literal is written in two pieces because a hex
    // escape takes in all hex digits that follow: "\x01efgh" would swallow the "ef".
    return {
        // The sign-in identifier: "@" decides the pattern.
        {"identifier", identifier, "", MessageId::pleaseEnterEmailOrUsername},
        {"identifier", identifier, "   ", MessageId::pleaseEnterEmailOrUsername},
        {"identifier", identifier, "  ada.l-ove@mail.example.org  ", std::nullopt},
        {"identifier", identifier, "abc", MessageId::enterValidEmailOrUsername},
        {"identifier", identifier, "abcdefgh", std::nullopt},
        {"identifier", identifier, "abcdefg", MessageId::enterValidEmailOrUsername},
        {"identifier", identifier, std::string(21, 'a'), MessageId::enterValidEmailOrUsername},
        {"identifier", identifier, "ada@localhost", MessageId::enterValidEmailOrUsername},
        {"identifier", identifier, "ada@example.museum", MessageId::enterValidEmailOrUsername},
        {"identifier", identifier, "ada@example.io", std::nullopt},
        {"identifier", identifier, "user_name1", MessageId::enterValidEmailOrUsername},
        {"identifier", identifier, "user name1", MessageId::enterValidEmailOrUsername},
        {"identifier", identifier, "j\xC3\xBCrgen@example.de", MessageId::enterValidEmailOrUsername},
        {"identifier", identifier,
         "abcd\x01"
         "efgh",
         MessageId::enterValidEmailOrUsername},
        {"identifier", identifier, kLongLocal, MessageId::enterValidEmailOrUsername},
        // The sign-in password: any non-empty text a keyboard types.
        {"login password", loginPassword, "", MessageId::enterYourPassword},
        {"login password", loginPassword, " x ", std::nullopt},
        {"login password", loginPassword, "pass\nword", MessageId::passwordNotAccepted},
        {"login password", loginPassword, kLongPassword, MessageId::passwordNotAccepted},
        // The reset e-mail: a username account cannot reset; tested as typed.
        {"reset email", resetEmail, "", MessageId::pleaseEnterYourEmail},
        {"reset email", resetEmail, "abcdefgh", MessageId::usernameAccountCannotReset},
        {"reset email", resetEmail, "abc", MessageId::pleaseEnterAValidEmail},
        {"reset email", resetEmail, " ada@example.com", MessageId::pleaseEnterAValidEmail},
        {"reset email", resetEmail, "ada@example.com", std::nullopt},
        {"reset email", resetEmail, "\xD0\xB0\xD0\xB4\xD0\xB0@example.com",
         MessageId::pleaseEnterAValidEmail},
        // Registration.
        {"signup username", signupUser, "  ", MessageId::pleaseEnterAUsername},
        {"signup username", signupUser, " abcd1234 ", std::nullopt},
        {"signup username", signupUser, "abc_1234", MessageId::usernameFormatRequirement},
        {"signup email", signupEmail, "", MessageId::pleaseEnterAValidEmail},
        {"signup email", signupEmail, "ada@example.com ", MessageId::pleaseEnterAValidEmail},
        {"signup email", signupEmail, "ada@example.com", std::nullopt},
        {"signup password", signupPassword, "", MessageId::passwordAtLeast6Characters},
        {"signup password", signupPassword, "12345", MessageId::passwordAtLeast6Characters},
        {"signup password", signupPassword, "      ", std::nullopt},
        {"signup password", signupPassword, "p\xC3\xA4ss\xC3\xB6rd", std::nullopt},
        {"signup password", signupPassword, kLongPassword, MessageId::passwordNotAccepted},
    };
}

// EXPECT rather than ASSERT inside the loop, so one failing row does not hide the rows after it.
TEST(AccountFormRules, EveryRowOfTheTable) {
    for (const Row& row : rows()) {
        // Cut to 40 bytes, or a failure in a long row would print 10,000 characters.
        SCOPED_TRACE(std::string(row.rule) + " <" + row.input.substr(0, 40) + ">");
        EXPECT_EQ(row.check(row.input), row.expected);
    }
}

// Two empty passwords are equal and still count as a mismatch, so equality alone does not pass the
// confirmation. The comparison also tells upper from lower case.
TEST(AccountFormRules, ConfirmationAndTheResetChecks) {
    EXPECT_EQ(app::validateConfirmPassword("", ""), MessageId::passwordsDoNotMatch);
    EXPECT_EQ(app::validateConfirmPassword("secret", "secreT"), MessageId::passwordsDoNotMatch);
    EXPECT_EQ(app::validateConfirmPassword("secret", "secret"), std::nullopt);

    // The mismatch is told before the length.
    EXPECT_EQ(app::checkResetPasswords("abc", "abd"), MessageId::passwordsDoNotMatch);
    // The reset asks for eight characters where registration asks for six, so the two minimums
    // must not be merged.
    EXPECT_EQ(app::checkResetPasswords("1234567", "1234567"), MessageId::passwordAtLeast8Characters);
    EXPECT_EQ(app::checkResetPasswords("12345678", "12345678"), std::nullopt);
    // Equal and long enough, this pair passes the first two checks and reaches the refusal of
    // overlong text.
    EXPECT_EQ(app::checkResetPasswords(kLongPassword, kLongPassword), MessageId::passwordNotAccepted);
}

// The two filters work in opposite orders. The username is filtered and then cut to 20: "ab_c
// d-1!é2" leaves the six characters "abcd12", so 14 of the 30 x still fit. Cutting first would
// leave just nine x. The invitation code is cut first: 31 letters and "!" fill the 32 places, "!"
// is then dropped, and "bc" does not move up to take its place.
TEST(AccountFormRules, InputFiltersKeepWhatTheFieldsAllow) {
    EXPECT_EQ(app::filterUsernameInput(QStringLiteral("ab_c d-1!é2") + QString(30, u'x')),
              QStringLiteral("abcd12") + QString(14, u'x'));
    // Unlike the username, a code keeps its hyphen, and its letters are raised to upper case.
    EXPECT_EQ(app::filterInvitationCodeInput(QStringLiteral("ab_c d-9é")), QStringLiteral("ABCD-9"));
    // Cut to 32 first, then filtered.
    EXPECT_EQ(app::filterInvitationCodeInput(QString(31, u'a') + QStringLiteral("!bc")), QString(31, u'A'));
}

}  // namespace
