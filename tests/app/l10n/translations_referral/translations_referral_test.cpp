// Shape of the referral and support texts in all 27 languages: placeholders,
// message kinds and plural forms, scripts, and which languages answer English.
#include <gtest/gtest.h>

#include <QString>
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
using app::MessageArea;
using app::MessageId;

// The string is the stem of the JSON record that showsEnglish() opens. areaMessages() repeats the
// two areas in its own condition, so an area added in one place must be added in the other: with
// no record loaded, a message counts as having a text of its own in each language but English.
const std::pair<MessageArea, const char*> kAreas[] = {{MessageArea::referral, "referral"},
                                                      {MessageArea::support, "support"}};

std::vector<MessageId> areaMessages() {
    std::vector<MessageId> out;
    for (std::size_t i = 0; i < app::kMessageCount; ++i) {
        const auto id = static_cast<MessageId>(i);
        const MessageArea area = app::messageInfo(id).area;
        if (area == MessageArea::referral || area == MessageArea::support) out.push_back(id);
    }
    return out;
}

std::vector<Language> everyLanguage() {
    std::vector<Language> out;
    for (const app::LanguageInfo& i : app::languages()) out.push_back(i.language);
    return out;
}

const char* code(Language l) { return app::languageInfo(l).code; }

// Every text of an entry: the plain text, or each plural form present.
std::vector<std::string> textsOf(const app::MessageText& e) {
    // A set `text` means an entry without plural forms, so it is returned alone and pluralForms()
    // is asked only when there is none.
    if (e.text) return {e.text};
    std::vector<std::string> out;
    const app::PluralForms& p = e.pluralForms();
    // The fixed order decides what front() means to callers: an entry with only `one` and `other`
    // gives {one, other}, so its front is the `one` form. Absent forms are null and must be
    // skipped, since a std::string cannot be built from null.
    for (const char* f : {p.zero, p.one, p.two, p.few, p.many, p.other})
        if (f) out.emplace_back(f);
    return out;
}

// Callers keep the returned reference after the Answer it was read from is gone, so the text has
// to outlive that Answer.
const app::MessageText& answerOf(Language l, MessageId id) { return *app::l10n::answer(l, id).text; }

// The record's languages that answer the English text, per message name.
std::map<std::string, std::set<std::string>> showsEnglish() {
    const char* root = std::getenv("KESTRUNE_SOURCE_DIR");
    std::map<std::string, std::set<std::string>> out;
    for (const auto& [area, name] : kAreas) {
        // Without the environment variable the path starts at ".", so the test then has to run
        // from the source root.
        std::ifstream in(std::string(root ? root : ".") + "/tests/app/l10n/data/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = base::parseJson(text.str());
        EXPECT_TRUE(parsed) << name;
        // The failure is noted and the other record is still read. Messages of the failed one stay
        // out of the map, which the later checks take as "has its own text", so one bad record can
        // bring many follow-on failures.
        if (!parsed) continue;
        for (const auto& [message, decl] : parsed.value()["messages"].items()) {
            // operator[] makes the entry even when neither key below is present; an empty set and
            // a missing name mean the same to answersEnglishByRecord().
            auto& langs = out[message];
            if (decl.value("sameInEveryLanguage", false)) {
                for (Language l : everyLanguage()) langs.insert(code(l));
            }
            if (decl.contains("showsEnglish")) {
                // Codes are compared as plain strings, so the record must spell them like
                // LanguageInfo::code, for example "zh_SG". A misspelt one matches no language and
                // raises no error here.
                for (const auto& c : decl["showsEnglish"]) langs.insert(c.get<std::string>());
            }
        }
    }
    return out;
}

bool answersEnglishByRecord(const std::map<std::string, std::set<std::string>>& record, Language l,
                            MessageId id) {
    const auto found = record.find(app::messageInfo(id).name);
    // English counts as answering English whatever the record says, so a caller that wants English
    // checked has to except it, as the script test does.
    return l == Language::en || (found != record.end() && found->second.contains(code(l)));
}

TEST(ReferralSupportTexts, PlaceholdersStandOnceWhereEnglishHasThem) {
    const std::regex brace(R"(\{([A-Za-z0-9_]+)\})");
    for (MessageId id : areaMessages()) {
        const app::MessageInfo& info = app::messageInfo(id);
        // The expected names come from the message's argument list, not from the English text, so
        // English is held to the same rule.
        std::set<std::string> names;
        for (int a = 0; a < info.argCount; ++a) names.insert(info.args[a].name);
        for (Language l : everyLanguage()) {
            for (const std::string& t : textsOf(answerOf(l, id))) {
                SCOPED_TRACE(std::string(code(l)) + " " + info.name + ": " + t);
                std::map<std::string, int> seen;
                for (auto it = std::sregex_iterator(t.begin(), t.end(), brace); it != std::sregex_iterator();
                     ++it)
                    ++seen[(*it)[1]];
                // seen[n] adds a missing name with count 0, so an absent placeholder fails as 0
                // against 1, and "{days} {days}" as 2. Names added this way are expected ones, so
                // they do not upset the stray check that follows.
                for (const std::string& n : names) EXPECT_EQ(seen[n], 1) << n;
                for (const auto& [n, count] : seen) EXPECT_TRUE(names.contains(n)) << "stray {" << n << "}";
            }
        }
    }
}

TEST(ReferralSupportTexts, KindAndPluralFormsFollowEnglishAndTheLanguageRule) {
    for (MessageId id : areaMessages()) {
        const bool plural = app::messageInfo(id).kind == app::MessageKind::plural;
        for (Language l : everyLanguage()) {
            SCOPED_TRACE(std::string(code(l)) + " " + app::messageInfo(id).name);
            const app::MessageText& e = answerOf(l, id);
            EXPECT_EQ(e.text == nullptr, plural);
            if (!plural) continue;
            const app::PluralForms& p = e.pluralForms();
            // ASSERT leaves the whole test: after a missing `other`, no further language or
            // message is looked at.
            ASSERT_NE(p.other, nullptr);
            // Every category the rule gives some count must have its form.
            std::set<app::PluralCategory> needed;
            // The counts are spread over the CLDR plural categories: in Russian 1 and 21 take one,
            // 2 takes few, 5 and 11 take many; in Arabic 0, 1, 2, 3, 11 and 100 take six different
            // ones. The rule asked is that of the language that answered, so an English fallback
            // needs only the forms English uses.
            for (std::int64_t n : {0, 1, 2, 3, 4, 5, 11, 12, 21, 22, 25, 100, 101, 102, 111, 1000000})
                needed.insert(app::pluralCategory(app::l10n::answer(l, id).language, n));
            const std::map<app::PluralCategory, const char*> forms = {
                {app::PluralCategory::zero, p.zero}, {app::PluralCategory::one, p.one},
                {app::PluralCategory::two, p.two},   {app::PluralCategory::few, p.few},
                {app::PluralCategory::many, p.many}, {app::PluralCategory::other, p.other}};
            for (app::PluralCategory c : needed) EXPECT_NE(forms.at(c), nullptr) << static_cast<int>(c);
        }
    }
}

// The script a language writes in, as Unicode scripts of its letters.
std::set<QChar::Script> scriptsOf(Language l) {
    // A language without a case falls to Latin, so a new one in another script needs its own case
    // or its letters are reported as foreign. The sets are strict: kana in a Chinese text or Han
    // characters in a Korean one are foreign.
    switch (l) {
        case Language::ru:
            return {QChar::Script_Cyrillic};
        case Language::ja:
            return {QChar::Script_Han, QChar::Script_Hiragana, QChar::Script_Katakana};
        case Language::ar:
        case Language::fa:
        case Language::ur:
            return {QChar::Script_Arabic};
        case Language::hi:
            return {QChar::Script_Devanagari};
        case Language::bn:
            return {QChar::Script_Bengali};
        case Language::ta:
            return {QChar::Script_Tamil};
        case Language::te:
            return {QChar::Script_Telugu};
        case Language::th:
            return {QChar::Script_Thai};
        case Language::km:
            return {QChar::Script_Khmer};
        case Language::my:
            return {QChar::Script_Myanmar};
        case Language::ko:
            return {QChar::Script_Hangul};
        case Language::zh:
        case Language::zhSg:
            return {QChar::Script_Han};
        default:
            return {QChar::Script_Latin};
    }
}

TEST(ReferralSupportTexts, EachTextIsInItsLanguagesScript) {
    const auto record = showsEnglish();
    // Brand names and the QR code keep their Latin letters in every script.
    const std::regex kept(R"(\{[A-Za-z0-9_]+\}|Kestrune|QR)");
    for (MessageId id : areaMessages()) {
        for (Language l : everyLanguage()) {
            // Texts recorded as English would fail on their Latin letters in a language such as
            // Russian, so they are skipped. English itself stays in and is checked against Latin.
            if (answersEnglishByRecord(record, l, id) && l != Language::en) continue;
            const std::set<QChar::Script> allowed = scriptsOf(l);
            for (const std::string& t : textsOf(answerOf(l, id))) {
                SCOPED_TRACE(std::string(code(l)) + " " + app::messageInfo(id).name + ": " + t);
                // A space takes the place of what is cut out, so "{days}" becomes " " and leaves
                // no letter to judge.
                const QString rest = QString::fromStdString(std::regex_replace(t, kept, " "));
                bool own = false;
                std::string foreign;
                for (QChar c : rest) {
                    const QChar::Script s = c.script();
                    // ASCII digits, spaces and shared punctuation are Common, and combining marks
                    // used across scripts are Inherited; they say nothing about the language.
                    if (s == QChar::Script_Common || s == QChar::Script_Inherited) continue;
                    if (!allowed.contains(s))
                        foreign += " U+" + QString::number(c.unicode(), 16).toStdString();
                    // Foreign letters get here too, so `own` only tells a text with letters from
                    // one without; wrong scripts are reported through `foreign`.
                    own = true;
                }
                EXPECT_EQ(foreign, "") << "letters of another script";
                // A template may be its argument alone ("{days}"); a plain text needs letters.
                EXPECT_TRUE(own || app::messageInfo(id).kind != app::MessageKind::plain) << "no letters";
            }
        }
    }
}

// Drafted words that happen to be spelled as in English although the language has its own text.
const std::set<std::pair<std::string, std::string>> kSpelledAsInEnglish = {
    {"de", "tierGold"},
    {"de", "tierBronze"},
    {"fr", "tierBronze"},
    {"pt", "tierBronze"},
};

TEST(ReferralSupportTexts, LanguagesWithTextsOfTheirOwnDoNotAnswerEnglish) {
    const auto record = showsEnglish();
    for (MessageId id : areaMessages()) {
        // Only the first text of an entry is compared in this test; for a plural that is the first
        // form present in the order of textsOf().
        const std::string english = textsOf(answerOf(Language::en, id)).front();
        for (Language l : everyLanguage()) {
            SCOPED_TRACE(std::string(code(l)) + " " + app::messageInfo(id).name);
            const app::l10n::Answer a = app::l10n::answer(l, id);
            if (answersEnglishByRecord(record, l, id)) {
                // Only the wording has to agree; whether it came from the English table or from
                // the language's own is left open.
                EXPECT_EQ(textsOf(*a.text).front(), english);
                continue;
            }
            // A fallback to any other language's table fails, not just one to English. This holds
            // for the words in kSpelledAsInEnglish as well, which are let off only the comparison
            // of wording.
            EXPECT_EQ(a.language, l) << "answered from the table of " << code(a.language);
            if (!kSpelledAsInEnglish.contains({code(l), app::messageInfo(id).name})) {
                EXPECT_NE(textsOf(*a.text).front(), english);
            }
        }
    }
}

// The localizations live only for this one call, so the result is a std::string of its own. If
// they cannot be created the result is empty, and a search for a number in it fails as well.
std::string inLanguage(const char* tag,
                       const std::function<std::string(const app::AppLocalizations&)>& call) {
    auto loc = app::createLocalizations(app::localeFromTag(tag));
    EXPECT_TRUE(loc) << tag;
    return loc ? call(*loc.value()) : std::string();
}

TEST(ReferralSupportTexts, NumbersTheTextsStateAndFixedArguments) {
    for (const app::LanguageInfo& info : app::languages()) {
        SCOPED_TRACE(info.code);
        const auto call = [&](auto f) { return inLanguage(info.code, f); };
        EXPECT_EQ(call([](const auto& c) { return c.extraDaysNumber(30); }), "30");
        EXPECT_EQ(call([](const auto& c) { return std::string(c.depthLabelD2()); }), "D2");
        // The range must stand in ASCII digits with a plain hyphen; with an en dash it would not
        // be found.
        EXPECT_NE(call([](const auto& c) { return std::string(c.typicallyRespondWithin()); }).find("24-48"),
                  std::string::npos);
        EXPECT_NE(call([](const auto& c) { return std::string(c.subjectAtLeast5Characters()); }).find('5'),
                  std::string::npos);
        const std::string age = call([](const auto& c) { return std::string(c.confirmAtLeast13()); });
        // These four languages must write the age in their own digits, and "13" is not accepted
        // from them. A language not listed, such as Arabic, must show "13".
        const std::map<std::string, std::string> ownDigits = {
            {"bn", "১৩"}, {"fa", "۱۳"}, {"km", "១៣"}, {"my", "၁၃"}};
        const auto digits = ownDigits.find(info.code);
        EXPECT_NE(age.find(digits == ownDigits.end() ? "13" : digits->second), std::string::npos) << age;
        // Integer arguments stay in ASCII digits, also in scripts with digits of their own.
        EXPECT_NE(call([](const auto& c) { return c.pleaseWaitMinutesBeforeSending(7); }).find('7'),
                  std::string::npos);
        // The sign must come out as an ASCII hyphen directly before the digit, so a typographic
        // minus fails.
        EXPECT_NE(call([](const auto& c) { return c.moreUnreadInInbox(-3); }).find("-3"), std::string::npos);
        EXPECT_NE(call([](const auto& c) { return c.getExtraDaysFree(45); }).find("45"), std::string::npos);
    }
}

TEST(ReferralSupportTexts, AboutTextStatesTheEducationalPurposeOutsideChinese) {
    const std::string english =
        inLanguage("en", [](const auto& c) { return c.appRunsOnSecurityProtocol("Kestrune"); });
    const std::string zh =
        inLanguage("zh", [](const auto& c) { return c.appRunsOnSecurityProtocol("Kestrune加速"); });
    const std::string zhSg =
        inLanguage("zh_SG", [](const auto& c) { return c.appRunsOnSecurityProtocol("Kestrune加速"); });
    for (const std::string& chinese : {zh, zhSg}) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means "begins with".
        EXPECT_EQ(chinese.rfind("Kestrune加速 ", 0), 0u) << chinese;
        EXPECT_NE(chinese, english);
    }
    EXPECT_NE(zh, zhSg);
    std::set<std::string> seen;
    for (const app::LanguageInfo& info : app::languages()) {
        const std::string code = info.code;
        if (code == "en" || code == "zh" || code == "zh_SG") continue;
        SCOPED_TRACE(code);
        const std::string about =
            inLanguage(info.code, [](const auto& c) { return c.appRunsOnSecurityProtocol("Kestrune"); });
        EXPECT_NE(about, english);
        // insert().second is false when an earlier language already added the same text.
        EXPECT_TRUE(seen.insert(about).second) << "shares its text with another language";
        if (code == "fil") {
            // Here the name may not open the text at all, with or without a space after it.
            EXPECT_NE(about.rfind("Kestrune", 0), 0u);
        } else {
            EXPECT_EQ(about.rfind("Kestrune ", 0), 0u);
        }
    }
}

}  // namespace
