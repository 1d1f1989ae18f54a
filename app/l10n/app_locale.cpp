/*
 * Turns language, script and country codes into locales and picks the one the app runs in. Locales
 * given codes pass through the constructor, which swaps outdated codes, so later comparisons work
 * on current ones. localeInForce takes the user's language or the first system locale, lets
 * resolveAppLocale settle Chinese, and otherwise has matchSupportedLocale search the list that
 * supportedLocales builds once from languages(). Only fromIdentifier brings codes into canonical
 * letter case; the other ways in keep the case they are given.
 */
#include "app/l10n/app_locale.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/l10n/language.h"

namespace app {

namespace {

// Deprecated language subtags of the IANA registry with their preferred values.
constexpr std::pair<std::string_view, std::string_view> kDeprecatedLanguages[] = {
    {"in", "id"},   {"iw", "he"},   {"ji", "yi"},   {"jw", "jv"},   {"mo", "ro"},   {"aam", "aas"},
    {"adp", "dz"},  {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"}, {"bjd", "drl"}, {"ccq", "rki"},
    {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"},
    {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"},
    {"hrr", "jal"}, {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"}, {"kgc", "tdf"}, {"kgh", "kml"},
    {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"},
    {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mst", "mry"},
    {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"},
    {"oun", "vaj"}, {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"},
    {"pry", "prt"}, {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"},
    {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"},
    {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"}, {"xia", "acn"}, {"xkh", "waw"},
    {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"},
};

// The keys are upper case and compared exactly, so "bu" is not replaced while "BU" becomes "MM".
constexpr std::pair<std::string_view, std::string_view> kRetiredCountries[] = {
    {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"},
};

// A single lookup: the replacement is not looked up again, so a new row must name the final code.
// A code without a row comes back unchanged.
template <std::size_t N>
std::string replaced(std::string_view code, const std::pair<std::string_view, std::string_view> (&table)[N]) {
    for (const auto& [old, current] : table)
        if (code == old) return std::string(current);
    return std::string(code);
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Holds for an empty text too, so callers test the length first.
bool allOf(std::string_view s, int (*pred)(int)) {
    return std::all_of(s.begin(), s.end(),
                       [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::string currentLanguageCode(std::string_view code) { return replaced(code, kDeprecatedLanguages); }
std::string currentCountryCode(std::string_view code) { return replaced(code, kRetiredCountries); }

AppLocale::AppLocale(std::string_view language, std::string_view country)
    : language_(currentLanguageCode(language)), country_(currentCountryCode(country)) {}

// Goes through the constructor so that language and country are brought up to date; the script has
// no such table and is stored as given.
AppLocale AppLocale::fromSubtags(std::string_view language, std::string_view script,
                                 std::string_view country) {
    AppLocale locale(language, country);
    locale.script_ = std::string(script);
    return locale;
}

// Splits at either separator, then reads the parts by shape: "zh-hans-cn" gives zh, Hans and CN.
AppLocale AppLocale::fromIdentifier(std::string_view identifier) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    // The "<=" lets an empty identifier yield one empty part, so parts[0] below exists. A
    // separator that is not found is clamped to the size, and the next pos then ends the loop.
    while (pos <= identifier.size()) {
        const std::size_t end = std::min(identifier.find_first_of("-_", pos), identifier.size());
        parts.push_back(identifier.substr(pos, end - pos));
        pos = end + 1;
    }
    std::string script;
    std::string country;
    // Moves on only past a recognised script, so in "en_US" the region is sought at position 1. A
    // part of another shape there leaves the country empty: "zh-yue-HK" gives just zh.
    std::size_t next = 1;
    if (next < parts.size() && parts[next].size() == 4 && allOf(parts[next], std::isalpha)) {
        // Scripts are written in title case ("Hans").
        script = lower(parts[next]);
        script[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(script[0])));
        ++next;
    }
    // A region is two letters or three digits, so "es-419" keeps 419 as its country.
    if (next < parts.size() && ((parts[next].size() == 2 && allOf(parts[next], std::isalpha)) ||
                                (parts[next].size() == 3 && allOf(parts[next], std::isdigit))))
        country = upper(parts[next]);
    return fromSubtags(lower(parts[0]), script, country);
}

std::string AppLocale::toString() const {
    std::string out = language_;
    for (const std::string* code : {&script_, &country_})
        if (!code->empty()) out.append("_").append(*code);
    return out;
}

// Splits only at "_" and leaves the case alone, so "zh_SG" gives zh with SG, but "zh-SG" would be
// one long language code.
AppLocale localeFromTag(std::string_view tag) {
    const std::size_t sep = tag.find('_');
    if (sep == std::string_view::npos) return AppLocale(tag);
    const std::string_view rest = tag.substr(sep + 1);
    return AppLocale(tag.substr(0, sep), rest.substr(0, rest.find('_')));
}

const std::vector<AppLocale>& supportedLocales() {
    static const std::vector<AppLocale> list = [] {
        std::vector<AppLocale> out;
        for (const LanguageInfo& info : languages()) out.push_back(localeFromTag(info.code));
        return out;
    }();
    return list;
}

// The answer drops the script and the original country: zh_CN becomes zh_SG, and zh_Hant_TW
// becomes zh. The supported list is not consulted.
std::optional<AppLocale> resolveAppLocale(const std::optional<AppLocale>& locale,
                                          const std::vector<AppLocale>&) {
    if (!locale || locale->languageCode() != "zh") return std::nullopt;
    // The script decides before the country: Hant with CN is still Simplified.
    if (lower(locale->scriptCode()) == "hans") return AppLocale("zh", "SG");
    // The constructor keeps the letter case, so a country given as "cn" matches only after this.
    const std::string country = upper(currentCountryCode(locale->countryCode()));
    if (country == "CN" || country == "SG" || country == "MY") return AppLocale("zh", "SG");
    return AppLocale("zh");
}

AppLocale matchSupportedLocale(const std::vector<AppLocale>& preferred,
                               const std::vector<AppLocale>& supported) {
    // Each preferred locale gets both passes before the next is tried: with fr_CA before zh_SG, fr
    // wins on language alone although zh_SG would match exactly. Scripts play no part.
    for (const AppLocale& want : preferred) {
        for (const AppLocale& have : supported)
            if (have.languageCode() == want.languageCode() && !have.countryCode().empty() &&
                have.countryCode() == want.countryCode())
                return have;
        for (const AppLocale& have : supported)
            if (have.languageCode() == want.languageCode()) return have;
    }
    return supported.empty() ? AppLocale("en") : supported.front();
}

AppLocale localeInForce(const std::optional<AppLocale>& appLanguage,
                        const std::vector<AppLocale>& preferredSystemLocales) {
    const std::vector<AppLocale>& supported = supportedLocales();
    std::optional<AppLocale> first = appLanguage;
    // Only the first system locale is offered to the Chinese rule; the later ones meet the
    // standard matching alone.
    if (!first && !preferredSystemLocales.empty()) first = preferredSystemLocales.front();
    if (std::optional<AppLocale> resolved = resolveAppLocale(first, supported)) return *resolved;
    // A chosen app language replaces the system list entirely, so one without a match gives the
    // first supported entry, not a system language.
    return matchSupportedLocale(appLanguage ? std::vector<AppLocale>{*appLanguage} : preferredSystemLocales,
                                supported);
}

}  // namespace app
