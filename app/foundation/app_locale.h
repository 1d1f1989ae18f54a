#pragma once
// The UI language as the settings keep it: a language code and an optional
// region code, stored as "zh" or "zh_CN".
#include <string>
#include <string_view>

namespace app {

struct StoredLocale {
    std::string languageCode;
    std::string countryCode;  // empty when none
    friend bool operator==(const StoredLocale&, const StoredLocale&) = default;
};

// Split at "_": one part is a language alone, more give language and region from the first two.
StoredLocale parseLocaleTag(std::string_view tag);

// "en", "zh_CN", with deprecated codes replaced by their preferred values
// ("iw" -> "he", "BU" -> "MM").
std::string localeTagOf(const StoredLocale& locale);

std::string canonicalLanguageCode(std::string_view code);
std::string canonicalRegionCode(std::string_view code);

}  // namespace app
