// The general, connection and account texts of all 27 languages: complete, with
// their placeholders and plural forms, in their own script, and English only where
// the record of the areas says a language shows the English text.
#include <gtest/gtest.h>
#include <unicode/translit.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <fstream>
#include <memory>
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
using app::MessageKind;
using base::Json;

// Selects the messages under test, while the file names below select their record. The two must be
// extended together: a message without a record is held to need its own text in every language but
// English.
const app::MessageArea kAreas[] = {app::MessageArea::general, app::MessageArea::connection,
                                   app::MessageArea::account};
const char* const kAreaFiles[] = {"general", "connection", "account"};

// Collects the messages in catalogue order. As the areas are distinct and a message has one area,
// none is listed twice.
std::vector<MessageId> areaMessages() {
    std::vector<MessageId> out;
    for (std::size_t i = 0; i < app::kMessageCount; ++i) {
        const auto id = static_cast<MessageId>(i);
        for (app::MessageArea area : kAreas)
            if (app::messageInfo(id).area == area) out.push_back(id);
    }
    return out;
}

std::vector<Language> allLanguages() {
    std::vector<Language> out;
    for (const app::LanguageInfo& info : app::languages()) out.push_back(info.language);
    return out;
}

const char* code(Language l) { return app::languageInfo(l).code; }

// The record of the three areas, keyed by message name.
const Json& record() {
    // Read and merged once, on first use; a name found in two files keeps the later declaration.
    // Without the environment variable the paths are relative to the working directory, which must
    // then be the source root. A file that can't be opened yields empty text, which is reported as
    // a parse failure in whichever test asks first, and the later tests run on what was merged.
    static const Json merged = [] {
        Json all = Json::object();
        const char* root = std::getenv("KESTRUNE_SOURCE_DIR");
        for (const char* area : kAreaFiles) {
            std::ifstream in(std::string(root ? root : ".") + "/tests/app/l10n/data/" + area + ".json");
            std::stringstream text;
            text << in.rdbuf();
            auto parsed = base::parseJson(text.str());
            if (!parsed) ADD_FAILURE() << area << ": " << parsed.error();
            if (parsed)
                for (const auto& [name, decl] : parsed.value()["messages"].items()) all[name] = decl;
        }
        return all;
    }();
    return merged;
}

// A message without a declaration gets a static empty object, so callers can hold the reference
// and query it like any other.
const Json& declarations(MessageId id) {
    static const Json none = Json::object();
    const std::string name = app::messageInfo(id).name;
    return record().contains(name) ? record()[name] : none;
}

bool listed(const Json& list, Language l) {
    for (const Json& c : list)
        if (c.get<std::string>() == code(l)) return true;
    return false;
}

// Whether the record lets the language answer the English text: it shows English,
// the message is the same everywhere, or it equals a message that shows English.
bool mayShowEnglish(MessageId id, Language l) {
    // The direct grounds come first, then the relations to other messages.
    if (l == Language::en) return true;
    const Json& d = declarations(id);
    if (d.value("sameInEveryLanguage", false)) return true;
    if (d.contains("showsEnglish") && listed(d["showsEnglish"], l)) return true;
    if (d.contains("sameTextAs"))
        for (const Json& rel : d["sameTextAs"])
            if (listed(rel["languages"], l)) {
                const auto other = app::findMessage(rel["message"].get<std::string>());
                // If message B has the same text as A in German, and A lists German as showing
                // English, B may show English in German too. The other message must name its
                // English languages itself; being the same everywhere is not enough here. The
                // recursion keeps no list of visited messages, so the record's relations must not
                // form a cycle for a language.
                if (other && mayShowEnglish(*other, l) && declarations(*other).contains("showsEnglish"))
                    return true;
            }
    return false;
}

// Whether the record names the languages that show English for this message (so
// every other language has a text of its own).
bool namesEnglishLanguages(MessageId id) {
    const Json& d = declarations(id);
    if (d.contains("showsEnglish") || d.value("sameInEveryLanguage", false)) return true;
    if (d.contains("sameTextAs"))
        for (const Json& rel : d["sameTextAs"]) {
            // Looks one relation deep, without recursion and without regard to which languages the
            // relation covers; the caller then decides language by language.
            const auto other = app::findMessage(rel["message"].get<std::string>());
            if (other && declarations(*other).contains("showsEnglish")) return true;
        }
    return false;
}

// Gives plain and plural messages one shape: a single pair named text, or a pair for each form
// present, in a fixed order. The strings are pointers into the catalogue, not copies.
std::vector<std::pair<const char*, const char*>> patterns(const app::MessageText& t) {
    if (t.text) return {{"text", t.text}};
    std::vector<std::pair<const char*, const char*>> out;
    const app::PluralForms& p = t.pluralForms();
    const std::pair<const char*, const char*> forms[] = {{"zero", p.zero}, {"one", p.one},
                                                         {"two", p.two},   {"few", p.few},
                                                         {"many", p.many}, {"other", p.other}};
    for (const auto& f : forms)
        if (f.second) out.push_back(f);
    return out;
}

// Flattens a message for comparison. The form names are kept, so moving a string to another form
// counts as a difference: forms one X and other Y give "one=X|other=Y|".
std::string allForms(const app::MessageText& t) {
    std::string out;
    for (const auto& [name, p] : patterns(t)) out += std::string(name) + "=" + p + "|";
    return out;
}

// The search resumes one byte after each hit, so overlapping hits count too.
std::size_t occurrences(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TEST(GeneralConnectionAccountTexts, EveryLanguageHasItsOwnTextUnlessItShowsEnglish) {
    for (Language l : allLanguages()) {
        if (l == Language::en) continue;
        for (MessageId id : areaMessages()) {
            SCOPED_TRACE(std::string(code(l)) + " " + app::messageInfo(id).name);
            // The answer is what a user of the language sees, fallback included, whereas the own
            // text is null when the language has none.
            const app::l10n::Answer a = app::l10n::answer(l, id);
            // The permission is also a demand: a listed language must match English in every form.
            // Adding a translation therefore means removing the language from the record as well.
            if (mayShowEnglish(id, l)) {
                EXPECT_EQ(allForms(*a.text), allForms(*app::l10n::ownText(Language::en, id)));
            } else {
                // zh_SG has Simplified texts of its own: the Traditional ones do not serve it.
                EXPECT_NE(app::l10n::ownText(l, id), nullptr) << "no text of its own";
            }
        }
    }
}

TEST(GeneralConnectionAccountTexts, NoLanguageAnswersEnglishWhereTheRecordGivesItATextOfItsOwn) {
    for (MessageId id : areaMessages()) {
        // Without a statement on who shows English, an identical text may be a legitimate
        // coincidence, so the message is left out.
        if (!namesEnglishLanguages(id)) continue;
        const std::string english = allForms(*app::l10n::ownText(Language::en, id));
        for (Language l : allLanguages()) {
            // A message declared the same everywhere passes the check above, but each language
            // drops out here.
            if (mayShowEnglish(id, l)) continue;
            SCOPED_TRACE(std::string(code(l)) + " " + app::messageInfo(id).name);
            EXPECT_NE(allForms(*app::l10n::answer(l, id).text), english);
        }
    }
}

TEST(GeneralConnectionAccountTexts, EachPlaceholderStandsOnceWhereEnglishHasIt) {
    for (Language l : allLanguages()) {
        for (MessageId id : areaMessages()) {
            const app::MessageInfo& info = app::messageInfo(id);
            const app::MessageText* own = app::l10n::ownText(l, id);
            // A language without its own text shows another catalogue entry, and English is
            // checked in its own turn of the loop.
            if (!own) continue;
            SCOPED_TRACE(std::string(code(l)) + " " + info.name);
            const app::MessageText& en = *app::l10n::ownText(Language::en, id);
            // For a plural the other form is the reference, since English may spell out the count
            // in its remaining forms.
            const std::string englishText = en.text ? en.text : en.pluralForms().other;
            for (const auto& [form, p] : patterns(*own)) {
                SCOPED_TRACE(form);
                std::size_t named = 0;
                for (int a = 0; a < info.argCount; ++a) {
                    const std::string ph = std::string("{") + info.args[a].name + "}";
                    const std::size_t n = occurrences(p, ph);
                    named += n;
                    // English's text, or its other form, says whether the placeholder stands;
                    // a plural's zero, one and two forms may spell the count out.
                    const std::size_t english = occurrences(englishText, ph);
                    // At most one occurrence in English is what makes the counts below mean
                    // "exactly once or not at all".
                    ASSERT_LE(english, 1u);
                    const std::string_view f(form);
                    if (info.kind == MessageKind::plural && (f == "zero" || f == "one" || f == "two")) {
                        EXPECT_LE(n, english) << p;
                    } else {
                        EXPECT_EQ(n, english) << p;
                    }
                }
                // With two placeholders found, exactly two opening and two closing braces may
                // stand in the text. A misspelt placeholder adds braces but is not counted as
                // named, so the totals differ.
                EXPECT_EQ(occurrences(p, "{"), named) << "a brace that is no placeholder: " << p;
                EXPECT_EQ(occurrences(p, "}"), named) << p;
            }
        }
    }
}

// Finds the categories a language uses by sampling. Counts to 200 cover rules based on the last
// two digits, such as Arabic, where 100 falls back to other. The million is needed because CLDR
// gives it the many category in languages such as French, which no smaller sample reaches.
std::set<app::PluralCategory> categories(Language l) {
    std::set<app::PluralCategory> out;
    for (std::int64_t n = 0; n <= 200; ++n) out.insert(app::pluralCategory(l, n));
    out.insert(app::pluralCategory(l, 1000000));
    return out;
}

// Null means the message leaves that form out.
const char* formOf(const app::PluralForms& f, app::PluralCategory c) {
    switch (c) {
        case app::PluralCategory::zero:
            return f.zero;
        case app::PluralCategory::one:
            return f.one;
        case app::PluralCategory::two:
            return f.two;
        case app::PluralCategory::few:
            return f.few;
        case app::PluralCategory::many:
            return f.many;
        case app::PluralCategory::other:
            return f.other;
    }
    return nullptr;
}

TEST(GeneralConnectionAccountTexts, PluralMessagesHaveTheFormsTheirLanguageNeeds) {
    for (Language l : allLanguages()) {
        const std::set<app::PluralCategory> needed = categories(l);
        for (MessageId id : areaMessages()) {
            const app::MessageInfo& info = app::messageInfo(id);
            const app::MessageText* own = app::l10n::ownText(l, id);
            if (info.kind != MessageKind::plural || !own) continue;
            SCOPED_TRACE(std::string(code(l)) + " " + info.name);
            const app::PluralForms& f = own->pluralForms();
            // The other form is required of every plural, even where the record excuses all the
            // rest; the checks below rely on it.
            ASSERT_NE(f.other, nullptr);
            const Json& d = declarations(id);
            const bool onlyOther = d.contains("onlyOtherForm") && listed(d["onlyOtherForm"], l);
            if (!onlyOther) {
                for (app::PluralCategory c : needed) {
                    EXPECT_NE(formOf(f, c), nullptr) << "missing form " << static_cast<int>(c);
                }
            }
            // few and many are never exact matches: only a language with the category uses them.
            if (f.few) {
                EXPECT_TRUE(needed.count(app::PluralCategory::few)) << "unused few form";
            }
            if (f.many) {
                EXPECT_TRUE(needed.count(app::PluralCategory::many)) << "unused many form";
            }
            // Where the message shows its count, a one form that answers counts other
            // than 1 must show it too (unit words show no count at all).
            const char* englishOther = app::l10n::ownText(Language::en, id)->pluralForms().other;
            if (f.one && std::string_view(englishOther).find("{count}") != std::string_view::npos) {
                // Looks for the first count besides 1 that lands on the one form. In Russian 0 is
                // many and 1 is exempt, so 21 is the first, and its one form must show the count.
                // In French 0 is already such a count, unless a zero form takes it. English has
                // none, so its one form may spell the number out.
                for (std::int64_t n = 0; n <= 200; ++n) {
                    if (n == 1 || (n == 0 && f.zero) || app::pluralCategory(l, n) != app::PluralCategory::one)
                        continue;
                    EXPECT_NE(std::string_view(f.one).find("{count}"), std::string_view::npos)
                        << "the one form also answers " << n << ": " << f.one;
                    // One such count settles it: the form is the same for all of them.
                    break;
                }
            }
        }
    }
}

TEST(GeneralConnectionAccountTexts, CountedPluralsShowTheCountForEveryCountWithoutAnExactForm) {
    for (Language l : allLanguages()) {
        // Goes through the public object instead of the raw texts, so the choice of form, the
        // fallback and the insertion of the number are tested together.
        const auto loc = app::createLocalizations(app::localeFromTag(code(l))).value();
        for (MessageId id : areaMessages()) {
            const app::MessageInfo& info = app::messageInfo(id);
            if (info.kind != MessageKind::plural) continue;
            const app::MessageText& english = *app::l10n::ownText(Language::en, id);
            if (std::string_view(english.pluralForms().other).find("{count}") == std::string_view::npos)
                continue;
            SCOPED_TRACE(std::string(code(l)) + " " + info.name);
            // 0, 1 and 2 are left out because their forms may spell the count out. The rest mixes
            // plural categories: in Russian 21 and 101 take one, 22 takes few, and 11 and 111 take
            // many. The number must appear as plain ASCII digits without grouping, so a million
            // reads 1000000, and the minus sign of -3 must survive.
            for (std::int64_t n : {3, 4, 5, 10, 11, 12, 21, 22, 25, 101, 111, 1000000, -3}) {
                const std::string text = loc->plural(id, n);
                EXPECT_NE(text.find(std::to_string(n)), std::string::npos) << n << ": " << text;
            }
        }
    }
}

// Latin words that stand in every script: the product, brands and technical terms.
const std::set<std::string>& latinTerms() {
    // Compared run by run and case-sensitively. A hyphen ends a run, so Wi-Fi needs the two
    // entries Wi and Fi, and pinyin is listed in both spellings.
    static const std::set<std::string> terms = {"Kestrune", "Wi",  "Fi", "Cloudflare", "CDN",
                                                "URL",      "UID", "ID", "pinyin",     "Pinyin",
                                                "A",        "Z",   "a",  "z",          "G"};
    return terms;
}

// Languages not named here count as Latin. One with another script must be added, or each of its
// letters would be reported as foreign.
std::set<UScriptCode> scriptsOf(Language l) {
    switch (l) {
        case Language::ru:
            return {USCRIPT_CYRILLIC};
        case Language::ja:
            return {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA};
        case Language::ko:
            return {USCRIPT_HANGUL};
        case Language::zh:
        case Language::zhSg:
            return {USCRIPT_HAN};
        case Language::ar:
        case Language::fa:
        case Language::ur:
            return {USCRIPT_ARABIC};
        case Language::hi:
            return {USCRIPT_DEVANAGARI};
        case Language::bn:
            return {USCRIPT_BENGALI};
        case Language::ta:
            return {USCRIPT_TAMIL};
        case Language::te:
            return {USCRIPT_TELUGU};
        case Language::th:
            return {USCRIPT_THAI};
        case Language::km:
            return {USCRIPT_KHMER};
        case Language::my:
            return {USCRIPT_MYANMAR};
        default:
            return {USCRIPT_LATIN};
    }
}

// Placeholder names are Latin letters and would count as stray Latin words. A space takes their
// place so that the text on either side does not merge into one run.
std::string withoutPlaceholders(std::string p, const app::MessageInfo& info) {
    for (int a = 0; a < info.argCount; ++a) {
        const std::string ph = std::string("{") + info.args[a].name + "}";
        for (std::size_t at = p.find(ph); at != std::string::npos; at = p.find(ph))
            p.replace(at, ph.size(), " ");
    }
    return p;
}

// Checks one text: every letter in the language's scripts, Latin runs only from the
// terms above, and at least one letter of the language's own where it has any letter.
void checkScript(Language l, const std::string& p) {
    const std::set<UScriptCode> own = scriptsOf(l);
    const bool latinLanguage = own.count(USCRIPT_LATIN) > 0;
    std::string latinRun;
    bool ownLetter = false;
    bool anyLetter = false;
    // Closes the current Latin run and checks it against the terms. It has to be called at each
    // character that is not a Latin letter and once after the loop; a missed call would join two
    // words into one unknown term.
    auto endRun = [&] {
        if (!latinRun.empty() && !latinLanguage) {
            EXPECT_TRUE(latinTerms().count(latinRun)) << "Latin \"" << latinRun << "\" in: " << p;
        }
        latinRun.clear();
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(p.data());
    const int32_t length = static_cast<int32_t>(p.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // Advances the index itself, which is why the loop has no step of its own. A malformed
        // sequence gives a negative value, and the assertion then leaves this function only, so
        // the other texts are still checked.
        U8_NEXT(bytes, i, length, c);
        ASSERT_GE(c, 0) << "not UTF-8: " << p;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        // Digits, spaces and punctuation are Common and combining marks Inherited. They belong to
        // no one script, so they end a run but count neither as a letter nor as an error.
        if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED) {
            endRun();
            continue;
        }
        anyLetter = true;
        // In a Korean text such as "Wi-Fi 연결", Wi and Fi are gathered and checked as terms, and
        // the Hangul after them supplies the own letter. In a Latin-script language these letters
        // take the path below and count as its own.
        if (script == USCRIPT_LATIN && !latinLanguage) {
            // Four bytes are the longest UTF-8 sequence, so the unchecked append stays within the
            // buffer.
            char buf[4];
            int32_t n = 0;
            U8_APPEND_UNSAFE(buf, n, c);
            latinRun.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        endRun();
        if (own.count(script)) {
            ownLetter = true;
        } else {
            ADD_FAILURE() << "a letter of script " << uscript_getName(script) << " in: " << p;
        }
    }
    // A text can end in a Latin word, and no following character would close that run.
    endRun();
    if (anyLetter && !latinLanguage) {
        // Texts made only of brand names and terms (none so far) would need no own letter.
        EXPECT_TRUE(ownLetter) << "no letter of the language's script: " << p;
    }
}

TEST(GeneralConnectionAccountTexts, EachTextIsWrittenInItsLanguagesScript) {
    for (Language l : allLanguages()) {
        if (l == Language::en) continue;
        for (MessageId id : areaMessages()) {
            const app::MessageInfo& info = app::messageInfo(id);
            const app::MessageText* own = app::l10n::ownText(l, id);
            if (!own) continue;
            SCOPED_TRACE(std::string(code(l)) + " " + info.name);
            // Each plural form is checked separately, so each must hold a letter of the language's
            // script if it has letters at all.
            for (const auto& [form, p] : patterns(*own)) checkScript(l, withoutPlaceholders(p, info));
        }
    }
}

TEST(GeneralConnectionAccountTexts, SimplifiedChineseUsesSimplifiedCharacters) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU's conversion serves as the judge: Simplified text must pass through it unchanged. A 門
    // would come out as 门 and make the comparison fail.
    std::unique_ptr<icu::Transliterator> toSimplified(
        icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, status));
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    for (MessageId id : areaMessages()) {
        const app::MessageText* own = app::l10n::ownText(Language::zhSg, id);
        // A missing Simplified text is for the first test to report, as it knows from the record
        // where one is required.
        if (!own) continue;
        SCOPED_TRACE(app::messageInfo(id).name);
        for (const auto& [form, p] : patterns(*own)) {
            icu::UnicodeString text = icu::UnicodeString::fromUTF8(p);
            icu::UnicodeString converted = text;
            // Converts in place, which is why it works on a copy.
            toSimplified->transliterate(converted);
            std::string out;
            converted.toUTF8String(out);
            EXPECT_EQ(out, p) << "Traditional characters in the Simplified text";
        }
    }
}

}  // namespace
