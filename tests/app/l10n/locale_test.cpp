// Locale resolution: which class a locale gets, the app root's callback, the
// standard matching and the delegate.
#include <gtest/gtest.h>

#include "app/l10n/app_localizations.h"
#include "tests/support/wait.h"

namespace {

using app::AppLocale;

// Turns both outcomes into one string, the class's own locale name or "error", so the case tables
// below can list supported and unsupported locales side by side.
std::string classOf(const AppLocale& locale) {
    auto created = app::createLocalizations(locale);
    return created ? created.value()->localeName() : "error";
}

// Goes from tag to locale to class and back to the tag, so localeFromTag and createLocalizations
// have to agree. For zh_SG the tag splits into zh and SG, and the class built from that pair must
// again call itself zh_SG.
TEST(CreateLocalizations, EverySupportedTagGetsItsOwnClass) {
    // The number is pinned here and again in the SupportedLocales test, so adding or dropping a
    // language means changing both.
    ASSERT_EQ(app::languages().size(), 27u);
    for (const app::LanguageInfo& info : app::languages()) {
        auto created = app::createLocalizations(app::localeFromTag(info.code));
        // Stops the test on a failed creation, because the next lines read value().
        ASSERT_TRUE(created) << info.code;
        EXPECT_EQ(created.value()->localeName(), info.code);
        EXPECT_EQ(created.value()->language(), info.language) << info.code;
    }
}

TEST(CreateLocalizations, PicksByLanguageAndChineseCountry) {
    struct Case {
        AppLocale locale;
        std::string expected;
    };
    const Case cases[] = {
        {AppLocale("zh", "SG"), "zh_SG"},
        {AppLocale("zh"), "zh"},                       // no script, no country: Traditional characters
        {AppLocale("zh", "CN"), "zh"},                 // only SG picks zh_SG here; resolution maps CN first
        {AppLocale::fromSubtags("zh", "Hans"), "zh"},  // the script plays no part
        {AppLocale("pt", "BR"), "pt"},
        {AppLocale("en", "GB"), "en"},
        {AppLocale("in", "ID"), "id"},  // deprecated subtag read as its current one
        {AppLocale("jw"), "jv"},
        {AppLocale("fil", "PH"), "fil"},
        {AppLocale("iw"), "error"},  // read as he, which has no class
        {AppLocale("nl", "NL"), "error"},
        {AppLocale("ZH", "SG"), "error"},  // codes compare exactly
    };
    // Streams the locale with the result, since a loop over a table would otherwise not show which
    // row failed.
    for (const Case& c : cases) EXPECT_EQ(classOf(c.locale), c.expected) << c.locale.toString();
}

// The Singapore class derives from the Chinese one, so a cast to AppLocalizationsZh succeeds for
// both objects. Code that must tell them apart has to test for AppLocalizationsZhSg first.
TEST(CreateLocalizations, ChineseSingaporeIsAKindOfChinese) {
    auto sg = app::createLocalizations(AppLocale("zh", "SG")).value();
    EXPECT_NE(dynamic_cast<const app::AppLocalizationsZhSg*>(sg.get()), nullptr);
    EXPECT_NE(dynamic_cast<const app::AppLocalizationsZh*>(sg.get()), nullptr);
    auto zh = app::createLocalizations(AppLocale("zh", "TW")).value();
    EXPECT_EQ(dynamic_cast<const app::AppLocalizationsZhSg*>(zh.get()), nullptr);
    EXPECT_NE(dynamic_cast<const app::AppLocalizationsZh*>(zh.get()), nullptr);
    EXPECT_EQ(app::AppLocalizationsZhSg().localeName(), "zh_SG");
}

// The message has a fixed opening with the locale in quotes and then a sentence of advice. The two
// parts are checked separately, so the advice may be reworded as long as it keeps "reproducible
// sample" and its full stop.
TEST(CreateLocalizations, UnsupportedLocaleErrorNamesTheLocale) {
    auto failed = app::createLocalizations(AppLocale::fromSubtags("sr", "Latn", "RS"));
    ASSERT_FALSE(failed);
    const std::string prefix = "AppLocalizations.delegate failed to load unsupported locale \"sr_Latn_RS\". ";
    EXPECT_EQ(failed.error().substr(0, prefix.size()), prefix);
    const std::string sentence = failed.error().substr(prefix.size());
    EXPECT_NE(sentence.find("reproducible sample"), std::string::npos);
    EXPECT_EQ(sentence.back(), '.');
    // The text before the opening quote is 60 characters long, so finding the quoted nl_NL at
    // index 60 shows that the opening stays the same for another locale.
    EXPECT_EQ(app::createLocalizations(AppLocale("nl", "NL")).error().find("\"nl_NL\". "), 60u);
}

// The replacement is already visible on a freshly built AppLocale, so later matching works on
// current codes. It is case-sensitive: "in" becomes "id", while "IN" and "bu" stay as given.
TEST(AppLocale, DeprecatedAndRetiredCodesAreReplaced) {
    const std::pair<std::string, std::string> languages[] = {
        {"in", "id"}, {"jw", "jv"},   {"iw", "he"}, {"ji", "yi"},
        {"mo", "ro"}, {"aam", "aas"}, {"IN", "IN"}, {"de", "de"},
    };
    for (const auto& [given, read] : languages) EXPECT_EQ(AppLocale(given).languageCode(), read) << given;
    const std::pair<std::string, std::string> countries[] = {
        {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"},
        {"YD", "YE"}, {"ZR", "CD"}, {"bu", "bu"}, {"SG", "SG"},
    };
    // The language "xx" is a filler that keeps the country as the one thing that varies.
    for (const auto& [given, read] : countries)
        EXPECT_EQ(AppLocale("xx", given).countryCode(), read) << given;
    EXPECT_EQ(AppLocale("in", "BU").toString(), "id_MM");
}

// Identifiers may use hyphens or underscores, and the parts are told apart by their form:
// zh_hant_tw yields the script Hant and the country TW despite its lower case, and the three
// digits of es-419 count as a country. Deprecated languages are replaced on this path too.
TEST(AppLocale, FromSystemIdentifier) {
    EXPECT_EQ(AppLocale::fromIdentifier("zh-Hans-CN"), AppLocale::fromSubtags("zh", "Hans", "CN"));
    EXPECT_EQ(AppLocale::fromIdentifier("zh_hant_tw"), AppLocale::fromSubtags("zh", "Hant", "TW"));
    EXPECT_EQ(AppLocale::fromIdentifier("en-US"), AppLocale("en", "US"));
    EXPECT_EQ(AppLocale::fromIdentifier("es-419"), AppLocale("es", "419"));
    EXPECT_EQ(AppLocale::fromIdentifier("de"), AppLocale("de"));
    EXPECT_EQ(AppLocale::fromIdentifier("in-ID"), AppLocale("id", "ID"));
}

TEST(LocaleFromTag, SplitsAtUnderscore) {
    EXPECT_EQ(app::localeFromTag("zh_SG"), AppLocale("zh", "SG"));
    EXPECT_EQ(app::localeFromTag("en"), AppLocale("en"));
    EXPECT_TRUE(app::localeFromTag("en").countryCode().empty());
    // A third part is dropped, and the second is taken as the country whatever it is, so a tag
    // with a script does not belong here; fromIdentifier handles those.
    EXPECT_EQ(app::localeFromTag("a_B_c"), AppLocale("a", "B"));
}

// Order is part of the contract: entry i must match entry i of languages(), and English must stay
// at the front. The LocaleInForce cases expect en when nothing matches.
TEST(SupportedLocales, FollowTheLanguageListEnglishFirst) {
    const auto& supported = app::supportedLocales();
    ASSERT_EQ(supported.size(), 27u);
    EXPECT_EQ(supported.front(), AppLocale("en"));
    int withCountry = 0;
    for (std::size_t i = 0; i < supported.size(); ++i) {
        EXPECT_EQ(supported[i].toString(), app::languages()[i].code);
        withCountry += supported[i].countryCode().empty() ? 0 : 1;
    }
    // The single entry with a country is zh_SG; the others match on language alone.
    EXPECT_EQ(withCountry, 1);
}

// An empty result means the callback has no opinion and standard matching decides. For Chinese it
// answers in two steps, both ignoring case: script Hans gives zh_SG, then country CN, SG or MY
// gives zh_SG, and what remains gives zh. So zh_Hant_CN fails the script step but is caught by its
// country.
TEST(ResolveAppLocale, ChineseByScriptThenCountry) {
    using Opt = std::optional<AppLocale>;
    struct Case {
        Opt given;
        Opt expected;
    };
    const AppLocale sg("zh", "SG");
    const AppLocale zh("zh");
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {AppLocale("en", "US"), std::nullopt},
        {AppLocale("nl", "NL"), std::nullopt},
        {AppLocale("ja"), std::nullopt},
        {zh, zh},
        {AppLocale::fromSubtags("zh", "Hans"), sg},
        {AppLocale::fromSubtags("zh", "hAnS"), sg},
        {AppLocale::fromSubtags("zh", "HANS", "TW"), sg},  // the script test comes first
        {AppLocale::fromSubtags("zh", "Hant", "CN"), sg},  // then the country rule
        {AppLocale::fromSubtags("zh", "Hant", "TW"), zh},
        {AppLocale("zh", "CN"), sg},
        {AppLocale("zh", "SG"), sg},
        {AppLocale("zh", "MY"), sg},
        {AppLocale("zh", "cn"), sg},
        {AppLocale("zh", "TW"), zh},
        {AppLocale("zh", "HK"), zh},
        {AppLocale("zh", "MO"), zh},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::resolveAppLocale(c.given, app::supportedLocales()), c.expected)
            << (c.given ? c.given->toString() : "none");
    }
}

// A language chosen in the app wins over the system's preferred list, so ko stays ko on a zh_CN
// system. Without a choice the list is tried in order: nl has no match, so nl followed by de_AT
// gives de.
TEST(LocaleInForce, ResolutionThenStandardMatching) {
    using List = std::vector<AppLocale>;
    struct Case {
        std::optional<AppLocale> appLanguage;
        List preferred;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, {AppLocale("nl", "NL")}, "en"},
        {std::nullopt, {}, "en"},
        // The first locale is not Chinese, so the callback stays out: a later
        // Simplified locale matches the plain zh entry.
        {std::nullopt, {AppLocale("nl", "NL"), AppLocale::fromSubtags("zh", "Hans", "CN")}, "zh"},
        {std::nullopt, {AppLocale::fromSubtags("zh", "Hans", "CN"), AppLocale("en")}, "zh_SG"},
        {std::nullopt, {AppLocale("in", "ID")}, "id"},
        {std::nullopt, {AppLocale("jw")}, "jv"},
        {std::nullopt, {AppLocale("iw", "IL")}, "en"},
        {std::nullopt, {AppLocale("en", "GB"), AppLocale("zh", "SG")}, "en"},
        {std::nullopt, {AppLocale("pt", "BR")}, "pt"},
        {std::nullopt, {AppLocale("nl"), AppLocale("de", "AT")}, "de"},
        {AppLocale("zh", "SG"), {AppLocale("de")}, "zh_SG"},
        {AppLocale("ko"), {AppLocale("zh", "CN")}, "ko"},
        {AppLocale("zh"), {AppLocale("zh", "CN")}, "zh"},
    };
    for (const Case& c : cases) {
        const AppLocale inForce = app::localeInForce(c.appLanguage, c.preferred);
        EXPECT_EQ(inForce.toString(), c.expected)
            << (c.preferred.empty() ? "" : c.preferred.front().toString());
        // The resolved locale must also build the class of the same name, which ties resolution to
        // createLocalizations.
        EXPECT_EQ(classOf(inForce), c.expected);
    }
}

// Support is judged by language code, so pt_BR passes although the list has no such entry. "in"
// passes because it is stored as id, and "iw" fails because it becomes he. AppLocale("zh_SG")
// fails since the constructor does not split its argument.
TEST(Delegate, SupportsByLanguageAndLoadsAtOnce) {
    const auto& delegate = app::AppLocalizations::delegate();
    for (const AppLocale& yes :
         {AppLocale("zh", "SG"), AppLocale("pt", "BR"), AppLocale("en", "GB"), AppLocale("in")})
        EXPECT_TRUE(delegate.isLocaleSupported(yes)) << yes.toString();
    for (const AppLocale& no : {AppLocale("he"), AppLocale("nl"), AppLocale("iw"), AppLocale("zh_SG")})
        EXPECT_FALSE(delegate.isLocaleSupported(no)) << no.toString();
    EXPECT_FALSE(delegate.shouldReloadLocalizations(delegate));

    auto task = delegate.loadLocalizations(AppLocale("ja", "JP"));
    // The task must be finished when it is returned, so a caller can take the texts without
    // waiting. This is checked before the task is moved into run.
    EXPECT_TRUE(task.isReady());
    auto loaded = testsupport::run(std::move(task));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value()->localeName(), "ja");
    // An unsupported locale comes back as a failed result from the task.
    EXPECT_FALSE(testsupport::run(delegate.loadLocalizations(AppLocale("nl"))));
}

}  // namespace
