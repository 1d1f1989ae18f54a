/*
 * Answers catalogue messages in the language of an object's class, and creates such an object for
 * a locale. The lookups pass language() to l10n::answer, so an object holds no texts and a missing
 * translation comes from a fallback table. format sorts messages by kind and hands plurals to
 * plural; templates are filled by l10n::fillTemplate. Loading runs from the delegate through
 * createLocalizations, which maps the locale to a Language, to make.
 */
#include "app/l10n/app_localizations.h"

#include <array>
#include <charconv>

#include "app/l10n/catalogue.h"
#include "app/l10n/plural_rules.h"

namespace app {

namespace {

// The 26 language codes that pick a class; zh_SG is reached through zh and SG.
constexpr std::array<std::string_view, 26> kClassCodes = {
    "ar", "bn", "de", "en", "es", "fa", "fil", "fr", "hi", "id", "it", "ja", "jv",
    "km", "ko", "ms", "my", "pt", "ru", "ta",  "te", "th", "tr", "ur", "vi", "zh",
};

// Shared by isLocaleSupported and createLocalizations, so that both go by the same languages. The
// comparison is exact, including letter case.
bool hasClass(std::string_view language) {
    for (std::string_view code : kClassCodes)
        if (code == language) return true;
    return false;
}

// Each language has its own case, so a new one needs a case here, a class in the header and,
// unless reached like zh_SG, a code in kClassCodes. The return after the switch only serves values
// outside the enumerators.
LocalizationsPtr make(Language language) {
    switch (language) {
        case Language::en:
            return std::make_shared<AppLocalizationsEn>();
        case Language::fil:
            return std::make_shared<AppLocalizationsFil>();
        case Language::fr:
            return std::make_shared<AppLocalizationsFr>();
        case Language::de:
            return std::make_shared<AppLocalizationsDe>();
        case Language::id:
            return std::make_shared<AppLocalizationsId>();
        case Language::it:
            return std::make_shared<AppLocalizationsIt>();
        case Language::jv:
            return std::make_shared<AppLocalizationsJv>();
        case Language::ms:
            return std::make_shared<AppLocalizationsMs>();
        case Language::pt:
            return std::make_shared<AppLocalizationsPt>();
        case Language::es:
            return std::make_shared<AppLocalizationsEs>();
        case Language::tr:
            return std::make_shared<AppLocalizationsTr>();
        case Language::vi:
            return std::make_shared<AppLocalizationsVi>();
        case Language::zh:
            return std::make_shared<AppLocalizationsZh>();
        case Language::zhSg:
            return std::make_shared<AppLocalizationsZhSg>();
        case Language::bn:
            return std::make_shared<AppLocalizationsBn>();
        case Language::my:
            return std::make_shared<AppLocalizationsMy>();
        case Language::km:
            return std::make_shared<AppLocalizationsKm>();
        case Language::hi:
            return std::make_shared<AppLocalizationsHi>();
        case Language::ja:
            return std::make_shared<AppLocalizationsJa>();
        case Language::ko:
            return std::make_shared<AppLocalizationsKo>();
        case Language::ru:
            return std::make_shared<AppLocalizationsRu>();
        case Language::ta:
            return std::make_shared<AppLocalizationsTa>();
        case Language::te:
            return std::make_shared<AppLocalizationsTe>();
        case Language::th:
            return std::make_shared<AppLocalizationsTh>();
        case Language::ar:
            return std::make_shared<AppLocalizationsAr>();
        case Language::fa:
            return std::make_shared<AppLocalizationsFa>();
        case Language::ur:
            return std::make_shared<AppLocalizationsUr>();
    }
    return std::make_shared<AppLocalizationsEn>();
}

// A plural count given as text (from QML, say): its decimal value, else 0.
std::int64_t countOf(const MessageArg& arg) {
    // std::from_chars stops at the first character that does not fit: "3 items" counts as 3 and
    // "2.5" as 2. Empty text, a leading "+" or an out-of-range number leaves the 0.
    if (arg.isInteger()) return arg.integer();
    std::int64_t value = 0;
    const std::string_view s = arg.text();
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

}  // namespace

// A plural entry has a null text, so its other form stands in; that form must be set, since a
// string_view cannot be made from a null pointer.
std::string_view AppLocalizations::text(MessageId id) const {
    const MessageText* entry = l10n::answer(language(), id).text;
    return entry->text ? entry->text : entry->pluralForms().other;
}

std::string AppLocalizations::format(MessageId id, std::span<const MessageArg> args) const {
    const MessageInfo& info = messageInfo(id);
    switch (info.kind) {
        case MessageKind::plain:
            return std::string(text(id));
        case MessageKind::plural:
            // A plural asked for without arguments counts as 0, and arguments after the first are
            // ignored.
            return plural(id, args.empty() ? 0 : countOf(args.front()));
        case MessageKind::withArguments:
            break;
    }
    // Arguments are matched by position to the names in info, so their order must follow the
    // message's declaration.
    return l10n::fillTemplate(text(id), info, args);
}

// If Russian lacks the message and English answers, a count of 21 is judged by the English rule,
// not the Russian one. An entry without forms uses its plain text as the pattern.
std::string AppLocalizations::plural(MessageId id, std::int64_t count) const {
    const l10n::Answer found = l10n::answer(language(), id);
    const MessageText& entry = *found.text;
    // The answering table's rule chooses: an English fallback reads as English does.
    const char* pattern = entry.forms ? choosePluralForm(*entry.forms, found.language, count) : entry.text;
    // The count is the only argument passed on, so it fills the message's first argument name; any
    // further name would be left blank.
    const MessageArg arg(count);
    return l10n::fillTemplate(pattern ? pattern : "", messageInfo(id), {&arg, 1});
}

const AppLocalizationsDelegate& AppLocalizations::delegate() {
    static const AppLocalizationsDelegate instance;
    return instance;
}

base::Result<LocalizationsPtr> createLocalizations(const AppLocale& locale) {
    // Has to come before the class list, where the code zh alone would pick the traditional class.
    // The script is not looked at, so zh_Hans_CN gives zh unless resolveAppLocale has turned it
    // into zh_SG first.
    if (locale.languageCode() == "zh" && locale.countryCode() == "SG") return make(Language::zhSg);
    if (hasClass(locale.languageCode())) {
        if (std::optional<Language> language = languageFromCode(locale.languageCode()))
            return make(*language);
    }
    return base::Result<LocalizationsPtr>::failure(
        "AppLocalizations.delegate failed to load unsupported locale \"" + locale.toString() +
        "\". Please report this to the makers of the catalogue's generation tool with a reproducible "
        "sample.");
}

// Only the language counts: pt_BR is supported and is served by the pt class.
bool AppLocalizationsDelegate::isLocaleSupported(const AppLocale& locale) const {
    return hasClass(locale.languageCode());
}

// The locale is taken by value so that the coroutine frame owns it, whatever becomes of the
// caller's object.
QCoro::Task<base::Result<LocalizationsPtr>> AppLocalizationsDelegate::loadLocalizations(
    AppLocale locale) const {
    co_return createLocalizations(locale);
}

}  // namespace app
