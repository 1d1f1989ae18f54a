/*
 * Converts between the stored language tag and its code parts; parsing keeps the codes as they
 * are, and building a tag replaces retired ones.
 */
#include "app/foundation/app_locale.h"

#include "app/l10n/app_locale.h"

namespace app {

StoredLocale parseLocaleTag(std::string_view tag) {
    const auto cut = tag.find('_');
    if (cut == std::string_view::npos) return {std::string(tag), {}};
    // Anything after a second underscore is dropped: "zh_Hans_CN" is cut at 2, the rest is
    // "Hans_CN", and the region becomes "Hans".
    const std::string_view rest = tag.substr(cut + 1);
    return {std::string(tag.substr(0, cut)), std::string(rest.substr(0, rest.find('_')))};
}

// The catalogue's one table of deprecated and retired codes serves here too.
std::string canonicalLanguageCode(std::string_view code) { return currentLanguageCode(code); }
std::string canonicalRegionCode(std::string_view code) { return currentCountryCode(code); }

std::string localeTagOf(const StoredLocale& locale) {
    std::string tag = canonicalLanguageCode(locale.languageCode);
    if (!locale.countryCode.empty()) tag += "_" + canonicalRegionCode(locale.countryCode);
    return tag;
}

}  // namespace app
