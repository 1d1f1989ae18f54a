// The one message a refused ticket or reply shows.
#include "app/screens/support/support_error_texts.h"

#include <gtest/gtest.h>

#include "app/l10n/app_localizations.h"

namespace {

// Each text is checked against the whole message shown, which fixes the order of the rules: the
// daily limit beats a number of minutes, a rate limit beats a mention of characters, and text that
// fits no rule gives the generic message.
TEST(SupportErrorTexts, Classification) {
    const app::AppLocalizationsEn en;
    const std::string generic(en.somethingWentWrong());
    const std::string daily(en.oneTicketPerDay());
    const std::string wait(en.pleaseWait());
    struct Case {
        const char* text;
        std::string submit;
    };
    // In "wait 12 3minutes" the 12 is passed over because another number follows it, not "minute".
    // Twenty nines do fit the pattern but overflow a 64-bit integer, so the plain wait message is
    // used and the later 5 is not tried.
    const Case cases[] = {
        {"TooManyRequests: please wait 15 minutes", en.pleaseWaitMinutesBeforeSending(15)},
        {"TooManyRequests: please wait a few minutes", wait},
        {"Please WAIT one MINUTE", wait},
        {"Wait 3minute", en.pleaseWaitMinutesBeforeSending(3)},
        // The first run of digits that "minute" follows, taken whole.
        {"wait 12 3minutes", en.pleaseWaitMinutesBeforeSending(3)},
        {"wait 5 or 10 Minutes", en.pleaseWaitMinutesBeforeSending(10)},
        {"wait 120\n\t minutes, not 5 minutes", en.pleaseWaitMinutesBeforeSending(120)},
        {"wait 99999999999999999999 minutes, or 5 minutes", wait},
        {"only one ticket per day, wait 10 minutes", daily},
        {"Try again tomorrow", daily},
        {"TooManyRequests: wait 99999999999999999999 minutes", wait},
        // A rate limit that also names characters stays a rate limit.
        {"toomanyrequests: at most 5 characters", wait},
        {"BadRequest: Subject: Subject must be between 5 and 100 characters",
         "Subject must be between 5 and 100 characters"},
        {"Validation: must be at least 5 characters", "must be at least 5 characters"},
        {"must be at least 5 characters", generic},
        {"Request timed out. Please try again.", generic},
        {"Server error occurred. Please try again later.", generic},
        {"", generic},
    };
    for (const auto& c : cases) EXPECT_EQ(app::submitErrorMessage(en, c.text), c.submit) << c.text;
    // A very long gap must still join the number to its unit.
    EXPECT_EQ(app::submitErrorMessage(en, "wait 7" + std::string(100'000, ' ') + "minutes"),
              en.pleaseWaitMinutesBeforeSending(7));
    // A run of 100,000 digits is handled like the overflow above: no number is shown.
    EXPECT_EQ(app::submitErrorMessage(en, "wait " + std::string(100'000, '4') + " minutes"), wait);

    EXPECT_EQ(app::replyErrorMessage(en, std::string("Ticket is Closed")), en.ticketClosedOpenNew());
    EXPECT_EQ(app::replyErrorMessage(en, std::string("Unknown error")), generic);
    // An absent error text gives the same message as an unrecognised one.
    EXPECT_EQ(app::replyErrorMessage(en, std::nullopt), generic);
    // The wait is reported ahead of the closed ticket when a text names both.
    EXPECT_EQ(app::replyErrorMessage(en, std::string("wait 2 minutes, ticket closed")),
              en.pleaseWaitMinutesBeforeSending(2));
}

}  // namespace
