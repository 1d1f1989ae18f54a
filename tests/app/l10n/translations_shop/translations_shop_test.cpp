// The shop, wallet and withdrawal-field texts of all 27 languages: arguments kept
// exactly once, plural forms per language rule, each text in its language's script,
// and an own text wherever the message record does not say the language shows English.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/l10n/app_localizations.h"
#include "app/l10n/catalogue.h"
#include "app/l10n/message_list.h"
#include "app/l10n/plural_rules.h"
#include "base/json.h"

namespace {

using app::Language;
using app::MessageId;
using base::Json;

// Ties a message area to the stem of its JSON record, from which readRecord() builds the path.
struct Area {
    app::MessageArea area;
    const char* file;
};
// The tests that go by area loop over this table, so a new row brings an area into the argument,
// plural, script and English checks together. Its record must exist under the given stem.
constexpr Area kAreas[] = {
    {app::MessageArea::shop, "shop"},
    {app::MessageArea::wallet, "wallet"},
    {app::MessageArea::withdrawalFields, "withdrawal_fields"},
};

// A record that cannot be parsed fails the test without stopping it and comes back as an empty
// object. showingEnglish() then finds no names, so each language but English is expected to have
// its own text and further failures can follow.
Json readRecord(const char* file) {
    const char* root = std::getenv("KESTRUNE_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/app/l10n/data/" + file + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = base::parseJson(text.str());
    if (!parsed) ADD_FAILURE() << file << ": " << parsed.error();
    return parsed ? parsed.value()["messages"] : Json::object();
}

// Walks the ids by number and keeps those of one area, which relies on the ids running from 0 to
// kMessageCount - 1 without gaps.
std::vector<MessageId> areaMessages(app::MessageArea area) {
    std::vector<MessageId> out;
    for (std::size_t i = 0; i < app::kMessageCount; ++i)
        if (app::messageInfo(static_cast<MessageId>(i)).area == area)
            out.push_back(static_cast<MessageId>(i));
    return out;
}

std::vector<Language> everyLanguage() {
    std::vector<Language> out;
    for (const app::LanguageInfo& info : app::languages()) out.push_back(info.language);
    return out;
}

const char* code(Language l) { return app::languageInfo(l).code; }

// Hands out the entry's own pointers, not copies, so they are good only as long as the entry's
// texts. Absent forms are left out, so a position in the result does not tell the plural category.
std::vector<const char*> patterns(const app::MessageText& entry) {
    if (entry.text) return {entry.text};
    std::vector<const char*> out;
    const app::PluralForms& p = entry.pluralForms();
    for (const char* f : {p.zero, p.one, p.two, p.few, p.many, p.other})
        if (f) out.push_back(f);
    return out;
}

// Makes one string of an entry so that two entries can be compared with all their forms at once:
// forms "a" and "b" give "a|b|", a plain "a" gives "a|". The bar keeps "ab" and "c" from looking
// like "a" and "bc".
std::string joined(const app::MessageText& entry) {
    std::string out;
    for (const char* p : patterns(entry)) out += std::string(p) + "|";
    return out;
}

// Counts matches that do not overlap, because the search goes on behind the last one: "aa" is
// found once in "aaa". `piece` must not be empty, or the position would never move on.
std::size_t count(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

// The languages that the record lets answer English for one message: "same in every
// language", "shows English", and "same text as" a message they show in English.
std::set<Language> showingEnglish(const Json& record, const std::string& name) {
    std::set<Language> out;
    // A message the record does not name has no leave to show English, so the empty set is the
    // strict answer.
    if (!record.contains(name)) return out;
    const Json& decl = record[name];
    if (decl.value("sameInEveryLanguage", false)) {
        const auto all = everyLanguage();
        // Nothing else in the declaration can add to the full set, so the other keys are not read.
        // The set includes English itself.
        return {all.begin(), all.end()};
    }
    // The optional is dereferenced unchecked, so a code in the record must be one that
    // languageFromCode() knows.
    for (const Json& c : decl.value("showsEnglish", Json::array()))
        out.insert(*app::languageFromCode(c.get<std::string>()));
    for (const Json& rel : decl.value("sameTextAs", Json::array())) {
        // Follows the relation through to the other message's own relations. That message must be
        // in the same record, or the result is empty, and the relations must not form a circle, or
        // the recursion would not end.
        const std::set<Language> other = showingEnglish(record, rel["message"].get<std::string>());
        for (const Json& c : rel["languages"]) {
            const Language l = *app::languageFromCode(c.get<std::string>());
            // Sharing a text is not enough; the other message must show English in that language.
            // If the relation lists de and fr and the other message shows English only in fr, only
            // fr is added.
            if (other.count(l)) out.insert(l);
        }
    }
    return out;
}

// The scripts a language's own letters are written in.
std::set<UScriptCode> scriptsOf(Language l) {
    switch (l) {
        case Language::zh:
        case Language::zhSg:
            return {USCRIPT_HAN};
        case Language::ja:
            return {USCRIPT_HIRAGANA, USCRIPT_KATAKANA, USCRIPT_HAN};
        case Language::ko:
            return {USCRIPT_HANGUL};
        case Language::ru:
            return {USCRIPT_CYRILLIC};
        case Language::bn:
            return {USCRIPT_BENGALI};
        case Language::my:
            return {USCRIPT_MYANMAR};
        case Language::km:
            return {USCRIPT_KHMER};
        case Language::hi:
            return {USCRIPT_DEVANAGARI};
        case Language::ta:
            return {USCRIPT_TAMIL};
        case Language::te:
            return {USCRIPT_TELUGU};
        case Language::th:
            return {USCRIPT_THAI};
        case Language::ar:
        case Language::fa:
        case Language::ur:
            return {USCRIPT_ARABIC};
        // Latin is the fallback, so a new language in another script needs a case of its own;
        // otherwise its letters are reported as foreign.
        default:
            return {USCRIPT_LATIN};
    }
}

// Removes what a text may carry in Latin letters whatever its script: placeholders,
// the names of payment services and banks, and codes in capitals (AUD, BSB, NSW).
std::string withoutNamesAndCodes(std::string text) {
    // The longer name must stand before the shorter one it begins with: the regex takes the first
    // alternative that matches, and the other way round "Pay" would be left over as Latin letters.
    // Both patterns are static so that they are compiled once, not for each text.
    static const std::regex names(R"(\{\w+\}|Apple Pay|WeChat Pay|WeChat|Alipay|Stripe|Hang Seng)");
    // A code needs at least two characters, so "BSB" goes while "Bank" and a single "A" stay.
    // "A-Z" has its own branch because its letters stand alone on either side of the hyphen.
    static const std::regex codes(R"(\b[A-Z][A-Z0-9]+\b|\bA-Z\b)");
    // Replacing with a space, not with nothing, keeps the words on both sides apart, so the second
    // pass cannot take two joined pieces for one code.
    text = std::regex_replace(text, names, " ");
    return std::regex_replace(text, codes, " ");
}

// Letters of the text (after the names and codes are removed) outside the scripts;
// also whether any letter was inside them.
std::pair<std::string, bool> foreignLetters(const std::string& text, const std::set<UScriptCode>& scripts) {
    const std::string rest = withoutNamesAndCodes(text);
    std::string foreign;
    bool own = false;
    // The loop has no step of its own: U8_NEXT moves `i` past one whole character, which may be
    // several bytes.
    for (int32_t i = 0; i < static_cast<int32_t>(rest.size());) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(reinterpret_cast<const uint8_t*>(rest.data()), i, static_cast<int32_t>(rest.size()), c);
        // `c` is negative for bytes that are not valid UTF-8. Those are passed over, as are
        // digits, punctuation and vowel signs, so only true letters can set `own`.
        if (c < 0 || !u_isalpha(c)) continue;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        // Some letters belong to no single script, such as the Japanese long vowel mark, which is
        // Common; they count neither as own nor as foreign.
        if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED) continue;
        if (scripts.count(script)) {
            own = true;
        } else {
            // `i` already stands behind the character, so i - start is its length in bytes: 2 for
            // a Cyrillic letter. The report thus shows whole characters.
            foreign.append(rest, start, i - start);
        }
    }
    return {foreign, own};
}

TEST(ShopWalletWithdrawalTexts, ArgumentsStandExactlyOnceWhereEnglishHasThem) {
    for (const Area& area : kAreas) {
        for (MessageId id : areaMessages(area.area)) {
            const app::MessageInfo& info = app::messageInfo(id);
            for (Language l : everyLanguage()) {
                SCOPED_TRACE(std::string(code(l)) + " " + info.name);
                const app::MessageText& entry = *app::l10n::answer(l, id).text;
                for (const char* p : patterns(entry)) {
                    // Counts the arguments the message has, not the braces found. With two
                    // arguments the text must hold exactly two "{", so a third one fails even if
                    // both names are right.
                    std::size_t braces = 0;
                    for (int a = 0; a < info.argCount; ++a) {
                        const std::string ph = std::string("{") + info.args[a].name + "}";
                        EXPECT_EQ(count(p, ph), 1u) << p;
                        braces += 1;
                    }
                    // No other placeholder-like name: a misspelt one would be shown as typed.
                    EXPECT_EQ(count(p, "{"), braces) << p;
                }
            }
        }
    }
}

TEST(ShopWalletWithdrawalTexts, FormattedArgumentsAppearOnceInAsciiDigits) {
    for (const Area& area : kAreas) {
        for (MessageId id : areaMessages(area.area)) {
            const app::MessageInfo& info = app::messageInfo(id);
            // Without arguments nothing is put into the text, so there is nothing to look for.
            if (info.argCount == 0) continue;
            for (const app::LanguageInfo& lang : app::languages()) {
                SCOPED_TRACE(std::string(lang.code) + " " + info.name);
                const auto loc = app::createLocalizations(app::localeFromTag(lang.code)).value();
                std::vector<app::MessageArg> args;
                std::vector<std::string> shown;
                // The text arguments view these strings: no reallocation may move them.
                shown.reserve(static_cast<std::size_t>(info.argCount));
                for (int a = 0; a < info.argCount; ++a) {
                    if (info.args[a].type == app::ArgType::integer) {
                        // Each argument gets its own number, 4700, 4701 and so on, so one cannot
                        // be counted for another. Four digits also bring out grouping: "4,700"
                        // would not be found.
                        args.emplace_back(std::int64_t{4700 + a});
                        shown.push_back(std::to_string(4700 + a));
                    } else {
                        // The closing X keeps one marker from being the start of another: "ZQ1"
                        // would also be found in "ZQ10". The string goes into `shown` first
                        // because the argument is made from the stored copy.
                        shown.push_back("ZQ" + std::to_string(a) + "X");
                        args.emplace_back(shown.back());
                    }
                }
                const std::string text = loc->format(id, args);
                for (const std::string& s : shown) EXPECT_EQ(count(text, s), 1u) << text;
                // A brace still there after formatting means a placeholder was not filled in.
                EXPECT_EQ(text.find('{'), std::string::npos) << text;
            }
        }
    }
}

TEST(ShopWalletWithdrawalTexts, PluralMessagesHaveTheFormsOfTheirLanguage) {
    for (const Area& area : kAreas) {
        for (MessageId id : areaMessages(area.area)) {
            const app::MessageInfo& info = app::messageInfo(id);
            for (Language l : everyLanguage()) {
                SCOPED_TRACE(std::string(code(l)) + " " + info.name);
                const app::MessageText& entry = *app::l10n::answer(l, id).text;
                if (info.kind != app::MessageKind::plural) {
                    EXPECT_NE(entry.text, nullptr);
                    continue;
                }
                // A plain text here ends the whole test, so the forms are read only from an entry
                // that has them.
                ASSERT_EQ(entry.text, nullptr);
                for (std::int64_t n : {0, 1, 2, 3, 4, 5, 11, 12, 21, 22, 25, 100, 101, 111, 1000000}) {
                    const app::PluralForms& f = entry.pluralForms();
                    const char* wanted = nullptr;
                    // The category is worked out for `l`, even where the entry came from another
                    // language's table, so such an entry must hold the forms that the rule of `l`
                    // picks.
                    switch (app::pluralCategory(l, n)) {
                        case app::PluralCategory::zero:
                            wanted = f.zero;
                            break;
                        case app::PluralCategory::one:
                            wanted = f.one;
                            break;
                        case app::PluralCategory::two:
                            wanted = f.two;
                            break;
                        case app::PluralCategory::few:
                            wanted = f.few;
                            break;
                        case app::PluralCategory::many:
                            wanted = f.many;
                            break;
                        case app::PluralCategory::other:
                            wanted = f.other;
                            break;
                    }
                    EXPECT_NE(wanted, nullptr) << "no form for " << n;
                }
            }
        }
    }
}

TEST(ShopWalletWithdrawalTexts, EachOwnTextIsInItsLanguagesScript) {
    for (const Area& area : kAreas) {
        const Json record = readRecord(area.file);
        for (MessageId id : areaMessages(area.area)) {
            const app::MessageInfo& info = app::messageInfo(id);
            const std::set<Language> english = showingEnglish(record, info.name);
            for (Language l : everyLanguage()) {
                // English is left out as the source text, and recorded languages because their
                // Latin letters are expected.
                if (l == Language::en || english.count(l)) continue;
                SCOPED_TRACE(std::string(code(l)) + " " + info.name);
                for (const char* p : patterns(*app::l10n::answer(l, id).text)) {
                    const auto [foreign, own] = foreignLetters(p, scriptsOf(l));
                    EXPECT_EQ(foreign, "") << p;
                    // A Latin-script text may be all codes ("PLZ"); elsewhere that is English left in.
                    if (!scriptsOf(l).count(USCRIPT_LATIN)) {
                        // Catches what the check on `foreign` cannot: a Korean text that is only
                        // "BSB" is blank once codes are removed, so it has no foreign letter but
                        // no Korean one either.
                        EXPECT_TRUE(own) << "no letter of the language's script: " << p;
                    }
                }
            }
        }
    }
}

TEST(ShopWalletWithdrawalTexts, NoLanguageAnswersEnglishUnlessTheRecordSaysSo) {
    for (const Area& area : kAreas) {
        const Json record = readRecord(area.file);
        for (MessageId id : areaMessages(area.area)) {
            const app::MessageInfo& info = app::messageInfo(id);
            const std::set<Language> english = showingEnglish(record, info.name);
            const std::string englishText = joined(*app::l10n::answer(Language::en, id).text);
            for (Language l : everyLanguage()) {
                if (l == Language::en) continue;
                SCOPED_TRACE(std::string(code(l)) + " " + info.name);
                const app::l10n::Answer got = app::l10n::answer(l, id);
                if (english.count(l)) {
                    EXPECT_EQ(joined(*got.text), englishText);
                } else {
                    // Both checks are needed: this one finds a missing text answered from the
                    // English table, the next one English wording entered in the language's own
                    // table. An answer from a third language's table passes this check.
                    EXPECT_NE(got.language, Language::en) << "no text of its own";
                    EXPECT_NE(joined(*got.text), englishText);
                }
            }
        }
    }
}

// Texts fixed for a language that the record does not hold.
TEST(ShopWalletWithdrawalTexts, ItalianComingSoonTextsDiffer) {
    // The two messages share one meaning but must keep different Italian wordings. Both are
    // compared letter for letter, so a change to either translation has to be made here too.
    const auto it = app::createLocalizations(app::localeFromTag("it")).value();
    EXPECT_EQ(it->paymentMethodComingSoon(), "In arrivo");
    EXPECT_EQ(it->comingSoon(), "Prossimamente");
}

}  // namespace
