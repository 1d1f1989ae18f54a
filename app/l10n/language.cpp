/*
 * Holds the table of the app's languages with their codes and own names, and answers lookups by
 * enumerator, by code and by writing direction.
 */
#include "app/l10n/language.h"

namespace app {

namespace {

// Rows must follow the order of the Language enumerators, because languageInfo uses the value as
// an index. English stays first, since supportedLocales keeps this order and matchSupportedLocale
// falls back to the first entry.
constexpr LanguageInfo kLanguages[kLanguageCount] = {
    {Language::en, "en", "English"},
    {Language::fil, "fil", "Filipino"},
    {Language::fr, "fr", "Français"},
    {Language::de, "de", "Deutsch"},
    {Language::id, "id", "Bahasa Indonesia"},
    {Language::it, "it", "Italiano"},
    {Language::jv, "jv", "Basa Jawa"},
    {Language::ms, "ms", "Bahasa Melayu"},
    {Language::pt, "pt", "Português"},
    {Language::es, "es", "Español"},
    {Language::tr, "tr", "Türkçe"},
    {Language::vi, "vi", "Tiếng Việt"},
    {Language::zh, "zh", "繁體中文"},
    {Language::zhSg, "zh_SG", "简体中文(新加坡)"},
    {Language::bn, "bn", "বাংলা"},
    {Language::my, "my", "မြန်မာ"},
    {Language::km, "km", "ភាសាខ្មែរ"},
    {Language::hi, "hi", "हिन्दी"},
    {Language::ja, "ja", "日本語"},
    {Language::ko, "ko", "한국어"},
    {Language::ru, "ru", "Русский"},
    {Language::ta, "ta", "தமிழ்"},
    {Language::te, "te", "తెలుగు"},
    {Language::th, "th", "ไทย"},
    {Language::ar, "ar", "العربية"},
    {Language::fa, "fa", "فارسی"},
    {Language::ur, "ur", "اردو"},
};

}  // namespace

std::span<const LanguageInfo> languages() { return kLanguages; }

const LanguageInfo& languageInfo(Language language) { return kLanguages[static_cast<std::size_t>(language)]; }

// The match is exact: "zh_SG" is found, "zh-SG" and "EN" are not.
std::optional<Language> languageFromCode(std::string_view code) {
    for (const LanguageInfo& info : kLanguages)
        if (code == info.code) return info.language;
    return std::nullopt;
}

// The table does not record direction, so a new right-to-left language must be added here as well.
bool writesRightToLeft(Language language) {
    return language == Language::ar || language == Language::fa || language == Language::ur;
}

}  // namespace app
