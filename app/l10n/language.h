#pragma once
// The 27 languages of the catalogue, in the order of the app's language list
// (English first: the locale that matching falls back to).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace app {

enum class Language : std::uint8_t {
    en,
    fil,
    fr,
    de,
    id,
    it,
    jv,
    ms,
    pt,
    es,
    tr,
    vi,
    zh,
    zhSg,
    bn,
    my,
    km,
    hi,
    ja,
    ko,
    ru,
    ta,
    te,
    th,
    ar,
    fa,
    ur,
};
inline constexpr std::size_t kLanguageCount = 27;

struct LanguageInfo {
    Language language;
    const char* code;        // the language list's key and the class's locale name ("zh_SG")
    const char* nativeName;  // the name shown in the app's language list
};

std::span<const LanguageInfo> languages();
const LanguageInfo& languageInfo(Language language);
// "zh_SG" and the 26 language codes; anything else has no language of its own.
std::optional<Language> languageFromCode(std::string_view code);
// Arabic, Persian and Urdu: the whole UI is laid out from the right.
bool writesRightToLeft(Language language);

}  // namespace app
