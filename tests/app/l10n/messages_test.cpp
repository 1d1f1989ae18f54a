// Every message against the curated English list, the tables' shape, and the
// answer of languages that have no text of their own yet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "app/l10n/app_localizations.h"
#include "app/l10n/area_texts.h"
#include "app/l10n/catalogue.h"
#include "app/l10n/message_list.h"
#include "base/json.h"

namespace {

using app::AppLocalizations;
using app::MessageArg;
using app::MessageId;
using app::MessageKind;

// Resolves the path against the source directory named by the environment variable, or against the
// working directory when it is unset. A file that cannot be opened leaves the text empty, which is
// not valid JSON. ADD_FAILURE is used because the fatal assertions of GoogleTest cannot stand in a
// function that returns a value; the empty object lets the caller carry on to its own checks.
base::Json readJson(const std::string& relative) {
    const char* root = std::getenv("KESTRUNE_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = base::parseJson(text.str());
    if (!parsed) ADD_FAILURE() << relative << ": " << parsed.error();
    return parsed ? parsed.value() : base::Json::object();
}

// The list is read on the first call and kept for the rest of the run, so references into it stay
// good. A failed read is kept as well, and is then reported only in the test that asked first.
const base::Json& curated() {
    static const base::Json list = readJson("tools/catalogue/messages.json");
    return list;
}

// Returns the names between braces in order of appearance, repeats included: "{a} of {b}" gives a
// and b. An opening brace without a closing one ends the scan.
std::vector<std::string> placeholders(std::string_view pattern) {
    std::vector<std::string> out;
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos;
         open = pattern.find('{', open + 1)) {
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) break;
        out.emplace_back(pattern.substr(open + 1, close - open - 1));
    }
    return out;
}

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not expanded again. The searched text must not be empty, or the loop would keep finding
// a match.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Sample arguments: integers positive and negative, and a text that looks like a
// placeholder, which must be inserted unchanged.
struct Sample {
    // Owns the strings whose views are handed to args, so a Sample has to stay alive while its
    // args are in use.
    std::vector<std::string> texts;
    std::vector<MessageArg> args;
};
// Integer arguments get rising values, so two swapped ones show up in the text: with 7 as the
// start, arguments 0 and 1 become 7 and 8. Texts carry their index for the same reason, as in
// "{count}<1>".
Sample sampleArgs(const app::MessageInfo& info, std::int64_t integer) {
    Sample s;
    // Reserving first keeps push_back from reallocating. A reallocation would move the strings and
    // leave the views taken from back() dangling.
    s.texts.reserve(info.argCount);
    for (int i = 0; i < info.argCount; ++i) {
        if (info.args[i].type == app::ArgType::integer) {
            s.args.emplace_back(integer + i);
        } else {
            s.texts.push_back("{count}<" + std::to_string(i) + ">");
            s.args.emplace_back(std::string_view(s.texts.back()));
        }
    }
    // Returning the Sample does not disturb the views, because moving a vector leaves its elements
    // where they are.
    return s;
}

// Gives the text an argument should have in a message: plain decimal digits for an integer, the
// unchanged characters for a text.
std::string argText(const MessageArg& arg) {
    return arg.isInteger() ? std::to_string(arg.integer()) : std::string(arg.text());
}

// The English choice written out on its own: exact 0, 1, 2, then one for 1 alone.
std::string englishForm(const base::Json& forms, std::int64_t n) {
    const char* exact[] = {"zero", "one", "two"};
    // The range test comes first because n is the array index. A count of 0 without a "zero" form,
    // or 2 without a "two" form, falls through to "other".
    if (n >= 0 && n <= 2 && forms.contains(exact[n])) return forms[exact[n]];
    // Catches -1, which takes the singular by its magnitude although it is not an exact match.
    if ((n == 1 || n == -1) && forms.contains("one")) return forms["one"];
    return forms["other"];
}

// Ties three things together by position: the curated list, the MessageId values and the names in
// messageInfo. Message i of the list must be MessageId i, so a message inserted in one place has
// to be inserted at the same place in the other.
TEST(Messages, CuratedListMatchesTheMessageIds) {
    const base::Json& messages = curated()["messages"];
    // Must stop the test on a mismatch, since the loop casts list positions to MessageId.
    ASSERT_EQ(messages.size(), app::kMessageCount);
    ASSERT_EQ(app::kMessageCount, 562u);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto id = static_cast<MessageId>(i);
        const app::MessageInfo& info = app::messageInfo(id);
        EXPECT_EQ(info.name, messages[i]["key"].get<std::string>());
        EXPECT_EQ(app::findMessage(info.name), id) << info.name;
    }
    // The message is named "auto", a C++ keyword, so its enumerator carries an underscore that the
    // lookup name does not have.
    EXPECT_EQ(app::findMessage("auto"), MessageId::auto_);
    EXPECT_EQ(app::findMessage("emailAddressLine"), MessageId::emailAddressLine);
    EXPECT_FALSE(app::findMessage("noSuchMessage"));
    EXPECT_FALSE(app::findMessage(""));
}

// Builds the expected English text from the curated list with its own small formatter, so the code
// under test is not checked against itself. Each message kind takes its own branch.
TEST(Messages, EveryMessageAnswersItsEnglishTextWithArgumentsInPlace) {
    const app::AppLocalizationsEn en;
    const base::Json& messages = curated()["messages"];
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto id = static_cast<MessageId>(i);
        const app::MessageInfo& info = app::messageInfo(id);
        const base::Json& m = messages[i];
        SCOPED_TRACE(info.name);
        if (info.kind == MessageKind::plain) {
            EXPECT_EQ(en.text(id), m["text"].get<std::string>());
            EXPECT_EQ(en.format(id, {}), m["text"].get<std::string>());
            continue;
        }
        if (info.kind == MessageKind::plural) {
            // The counts cover the exact forms 0, 1 and 2, numbers such as 11 and 21 that are
            // singular in other languages' rules but not in English, and negatives. The dedicated
            // plural call and the general format call must agree on them.
            for (std::int64_t n : {0, 1, 2, 3, 11, 21, 100, -1, -7}) {
                const std::string expected =
                    replaceAll(englishForm(m["forms"], n), "{count}", std::to_string(n));
                EXPECT_EQ(en.plural(id, n), expected) << n;
                EXPECT_EQ(en.format(id, {MessageArg(n)}), expected) << n;
            }
            continue;
        }
        for (std::int64_t integer : {7, -12, 0}) {
            Sample s = sampleArgs(info, integer);
            std::string expected = m["text"];
            // Replace placeholders in one pass so a text argument is never read again.
            std::string out;
            // Walks the pattern once. At each position it tries the placeholders in turn; a match
            // appends the argument and jumps behind the placeholder, otherwise one byte is copied.
            // With the pattern "{a}/{b}" and the arguments 7 and 8, the steps append "7", "/" and
            // "8".
            for (std::size_t pos = 0; pos < expected.size();) {
                bool replaced = false;
                for (int a = 0; a < info.argCount && !replaced; ++a) {
                    const std::string ph = std::string("{") + info.args[a].name + "}";
                    // compare clips its range at the end of the string, so a placeholder longer
                    // than the remaining text simply does not match.
                    if (expected.compare(pos, ph.size(), ph) == 0) {
                        out += argText(s.args[a]);
                        pos += ph.size();
                        replaced = true;
                    }
                }
                if (!replaced) out += expected[pos++];
            }
            EXPECT_EQ(en.format(id, s.args), out);
        }
    }
}

// Checks the data itself, so a mistake in a translation is reported with its language and message
// name. A language may leave a message out, but whatever it lists must be complete and belong to
// that area.
TEST(Messages, TablesAreWellFormed) {
    for (std::size_t area = 0; area < app::kMessageAreaCount; ++area) {
        std::set<app::Language> languages;
        for (const app::l10n::LanguageTexts& texts :
             app::l10n::areaTexts(static_cast<app::MessageArea>(area))) {
            const char* code = app::languageInfo(texts.language).code;
            EXPECT_TRUE(languages.insert(texts.language).second) << code << " listed twice in one area";
            // Started anew for each language in each area; together with the area check below,
            // this rules out a message listed twice for one language.
            std::set<MessageId> seen;
            for (const app::MessageText& entry : texts.texts) {
                const app::MessageInfo& info = app::messageInfo(entry.id);
                SCOPED_TRACE(std::string(code) + " " + info.name);
                EXPECT_EQ(static_cast<std::size_t>(info.area), area) << "listed in another area's file";
                EXPECT_TRUE(seen.insert(entry.id).second) << "listed twice";
                std::vector<const char*> patterns;
                if (info.kind == MessageKind::plural) {
                    // A plural entry has no single text and must have an "other" form, because
                    // that is the last form choosePluralForm falls back to. The remaining forms
                    // may be null.
                    ASSERT_EQ(entry.text, nullptr);
                    const app::PluralForms& forms = entry.pluralForms();
                    ASSERT_NE(forms.other, nullptr);
                    for (const char* f :
                         {forms.zero, forms.one, forms.two, forms.few, forms.many, forms.other})
                        if (f) patterns.push_back(f);
                } else {
                    // Fatal, because the checks below build a string_view from this pointer, which
                    // must not be null.
                    ASSERT_NE(entry.text, nullptr);
                    EXPECT_EQ(entry.pluralForms().other, nullptr);
                    patterns.push_back(entry.text);
                }
                // The names a pattern may use. A misspelt or translated placeholder is not among
                // them and fails the check below.
                std::set<std::string> names;
                for (int a = 0; a < info.argCount; ++a) names.insert(info.args[a].name);
                for (const char* p : patterns) {
                    EXPECT_NE(std::string_view(p), "") << "an empty text";
                    for (const std::string& ph : placeholders(p))
                        EXPECT_TRUE(names.count(ph)) << "unknown placeholder {" << ph << "}";
                }
                // A translated argument message keeps every argument.
                if (info.kind == MessageKind::withArguments) {
                    // Plural forms are exempt because they may rightly leave out the count, as
                    // English does with "Expired" for 0 days.
                    for (const std::string& name : names) {
                        EXPECT_NE(std::string_view(entry.text).find("{" + name + "}"), std::string_view::npos)
                            << "drops {" << name << "}";
                    }
                }
            }
        }
    }
    // English must have its own text for each message, since other languages may borrow from it.
    for (std::size_t i = 0; i < app::kMessageCount; ++i)
        EXPECT_NE(app::l10n::ownText(app::Language::en, static_cast<MessageId>(i)), nullptr)
            << app::messageInfo(static_cast<MessageId>(i)).name << " has no English text";
}

// Covers 27 languages times 562 messages, 15,174 pairs, which is why the trace names both. The
// expected answer is found by following the fallback chain here and asking the language where it
// ends.
TEST(Messages, EveryLanguageAnswersEveryMessageAndUntranslatedOnesReadAsTheirFallback) {
    for (const app::LanguageInfo& lang : app::languages()) {
        const auto loc = app::createLocalizations(app::localeFromTag(lang.code)).value();
        for (std::size_t i = 0; i < app::kMessageCount; ++i) {
            const auto id = static_cast<MessageId>(i);
            const app::MessageInfo& info = app::messageInfo(id);
            SCOPED_TRACE(std::string(lang.code) + " " + info.name);
            std::optional<app::Language> fallback = lang.language;
            // Stops at the first language with its own text. An empty fallback marks the end of
            // the chain, and the assertion below fails if no text was found by then.
            while (fallback && !app::l10n::ownText(*fallback, id))
                fallback = app::l10n::fallbackLanguage(*fallback);
            ASSERT_TRUE(fallback);
            const auto answering =
                app::createLocalizations(app::localeFromTag(app::languageInfo(*fallback).code)).value();
            // A borrowed text must also follow the plural rules of the language that supplies it.
            // If Russian borrowed an English message, 21 would need the English plural, although
            // Russian's own rule puts 21 in "one".
            for (std::int64_t n : {0, 1, 2, 5, 21, 111}) {
                Sample s = sampleArgs(info, n);
                const std::string text = loc->format(id, s.args);
                EXPECT_FALSE(text.empty());
                EXPECT_EQ(text, answering->format(id, s.args));
                // A plain message takes no arguments, so further counts would repeat the same
                // check.
                if (info.kind == MessageKind::plain) break;
            }
        }
    }
}

// Calls the named accessors with literal results, which exposes an accessor bound to the wrong
// message or passing its arguments in the wrong order.
TEST(Messages, ArgumentsAndTextsAsWritten) {
    const app::AppLocalizationsEn en;
    EXPECT_EQ(en.appTitle(), "Kestrune");
    EXPECT_EQ(en.daysAgo(1), "1d ago");
    EXPECT_EQ(en.minutesShort(-5), "-5m");
    EXPECT_EQ(en.hoursShort(3), "3h");
    // The hour and day accessors also accept ready-made text, which is inserted as it stands, so
    // fractions like 1.5 are possible.
    EXPECT_EQ(en.hoursShort("1.5"), "1.5h");
    EXPECT_EQ(en.daysShort(std::string("7")), "7d");
    EXPECT_EQ(en.hoursRemaining(5), "5h remaining");
    EXPECT_EQ(en.minutesRemaining(1), "1m remaining");
    // This message has one fixed wording and no plural forms, so a count of 1 does not change the
    // noun.
    EXPECT_EQ(en.logEntries(1), "1 log entries");
    EXPECT_EQ(en.monthlyUsageLimitAmounts(0, 100), "Monthly Usage Limit: 0G/100G");
    // An empty argument removes just the placeholder; the spaces around it stay, here at the end
    // of the text.
    EXPECT_EQ(en.noNetworkConnectionContactSupport(""),
              "No network connection. Please check your Wi-Fi or mobile data. For assistance, contact: ");
    const std::string unreachable = en.serverCurrentlyUnreachable("help@example.org");
    // "contact: " has 9 characters and the address 16, hence the last 25.
    EXPECT_EQ(unreachable.substr(unreachable.size() - 25), "contact: help@example.org");
    EXPECT_EQ(en.aboutApp(""), "About ");
    EXPECT_EQ(en.aboutApp(en.appTitle()), "About Kestrune");
    EXPECT_EQ(en.resendCodeIn("60"), "Resend code in 60s");
    EXPECT_EQ(en.emailAddressLine("a.b@example.org"), "a.b@example.org");
    EXPECT_EQ(en.daysPackage(1), "1 Days Package");
    EXPECT_EQ(en.nextCheckInSeconds(0), "Next check in 0s");
    EXPECT_EQ(en.pleaseWaitSeconds(9), "Please Wait... 9s");
    EXPECT_EQ(en.appliedCodePercentOff("AB12CD34", 100), "Applied AB12CD34 (100% off)");
    EXPECT_EQ(en.noStatusOrdersFound("Pending"), "No Pending orders found");
    EXPECT_EQ(en.earnUpToPercent(20).substr(0, 14), "Earn up to 20%");
    EXPECT_EQ(en.percentCreditedBackAfterPayment(5).substr(0, 2), "5%");
    EXPECT_EQ(en.cashbackCreditedAfterPayment(""),
              "Cashback of  will be credited to your wallet after payment.");
    EXPECT_EQ(en.useMyReferralCodeWebsite("", "https://w.example"),
              "Use my referral code : check official website https://w.example");
    EXPECT_EQ(en.useMyReferralCodeDownload("K1", "s", "w"),
              "Use my referral code K1: download directly from s or check official website w");
    EXPECT_EQ(en.getExtraDaysFree(1), "Get extra 1 days free");
    EXPECT_EQ(en.extraDaysNumber(30), "30");
    EXPECT_EQ(en.startYourJourneyWith("Kestrune"), "Start your journey with Kestrune");
    EXPECT_EQ(en.pleaseWaitMinutesBeforeSending(1), "Please wait 1 minutes before sending another message");
    EXPECT_EQ(en.moreUnreadInInbox(3), "3 more unread in your inbox");
    EXPECT_EQ(en.appRunsOnSecurityProtocol("Kestrune").substr(0, 17), "Kestrune runs on ");

    const std::string info(en.commissionClearingInfo());
    // Seven line breaks make eight lines; the layout is part of the message.
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 7);
    EXPECT_NE(info.find(":\n• Apple Pay — 99 days\n"), std::string::npos);
    EXPECT_NE(std::string(en.usernameFormatHint()).find("8\u201320"), std::string::npos);
    EXPECT_EQ(std::string(en.usernameFormatRequirement()),
              "Use 8\u201320 characters: letters (A\u2013Z, a\u2013z) and digits (0\u20139) only");
    const std::string copy(en.weKeepNoReadableCopy());
    // size() counts bytes: 190 characters, of which two take three bytes instead of one, give 194.
    EXPECT_EQ(copy.size(), 190u + 2 * 2);  // two three-byte em dashes
    EXPECT_NE(std::string(en.enterValidEmailOrUsername()).find("8\u201320"), std::string::npos);
    // Two separate messages that differ in one capital letter, so they must not be merged.
    EXPECT_EQ(en.paymentMethodComingSoon(), "Coming Soon");
    EXPECT_EQ(en.comingSoon(), "Coming soon");
    EXPECT_EQ(en.auto_(), "Auto");

    // Integers stay ASCII in scripts with digits of their own, negatives included.
    const app::AppLocalizationsAr ar;
    const app::AppLocalizationsFa fa;
    // The casts give both list elements the same pointer type, without which the type of the
    // braced list could not be deduced.
    for (const AppLocalizations* loc :
         {static_cast<const AppLocalizations*>(&ar), static_cast<const AppLocalizations*>(&fa)}) {
        // Searches for the number instead of comparing the whole text, so the translations can
        // change freely.
        EXPECT_NE(loc->minutesShort(-42).find("-42"), std::string::npos);
        EXPECT_NE(loc->logEntries(-7).find("-7"), std::string::npos);
    }
}

}  // namespace
