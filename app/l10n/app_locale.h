#pragma once
// Locales as the catalogue reads them, and the choice of the locale in force.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A locale's language, script and country codes; an empty code is absent. Codes are
// kept as given except that deprecated language subtags and retired country codes
// are replaced by their current ones ("in" is read as "id", "BU" as "MM").
class AppLocale {
public:
    AppLocale() = default;
    explicit AppLocale(std::string_view language, std::string_view country = {});
    static AppLocale fromSubtags(std::string_view language, std::string_view script = {},
                                 std::string_view country = {});
    // A system locale identifier such as "zh-Hans-CN" or "en_US": language, then an
    // optional four-letter script and an optional region; further subtags are ignored.
    static AppLocale fromIdentifier(std::string_view identifier);

    const std::string& languageCode() const { return language_; }
    const std::string& scriptCode() const { return script_; }
    const std::string& countryCode() const { return country_; }
    // The codes joined by "_", each only where present ("zh_Hans_CN", "en").
    std::string toString() const;

    bool operator==(const AppLocale&) const = default;

private:
    std::string language_;
    std::string script_;
    std::string country_;
};

std::string currentLanguageCode(std::string_view code);
std::string currentCountryCode(std::string_view code);

// A key of the app's language list split at "_": language, then country; further
// parts are ignored.
AppLocale localeFromTag(std::string_view tag);

// The app's language list turned into locales, English first.
const std::vector<AppLocale>& supportedLocales();

// The app root's resolution callback: for Chinese, zh_SG (script Hans, or country
// CN, SG or MY) or zh; for anything else none, so that the standard matching decides.
std::optional<AppLocale> resolveAppLocale(const std::optional<AppLocale>& locale,
                                          const std::vector<AppLocale>& supported);

// The standard matching of preferred locales against the supported ones: the first
// preferred locale that matches a supported entry on language and country, or else on
// language alone (the first such entry), wins; with no match, the first entry.
AppLocale matchSupportedLocale(const std::vector<AppLocale>& preferred,
                               const std::vector<AppLocale>& supported);

// The locale in force: the user's app language when one is chosen, else the system's
// preferred locales, through resolveAppLocale and then the standard matching.
AppLocale localeInForce(const std::optional<AppLocale>& appLanguage,
                        const std::vector<AppLocale>& preferredSystemLocales);

}  // namespace app
