#include "app/foundation/app_locale.h"

#include <unordered_map>

namespace app {

namespace {
// Deprecated subtags with their preferred values, from the IANA language subtag registry.
const std::unordered_map<std::string_view, std::string_view>& deprecatedLanguages() {
    static const std::unordered_map<std::string_view, std::string_view> table{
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
    return table;
}

const std::unordered_map<std::string_view, std::string_view>& deprecatedRegions() {
    static const std::unordered_map<std::string_view, std::string_view> table{
        {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"},
    };
    return table;
}
}  // namespace

AppLocale parseLocaleTag(std::string_view tag) {
    const auto cut = tag.find('_');
    if (cut == std::string_view::npos) return {std::string(tag), {}};
    const std::string_view rest = tag.substr(cut + 1);
    return {std::string(tag.substr(0, cut)), std::string(rest.substr(0, rest.find('_')))};
}

std::string canonicalLanguageCode(std::string_view code) {
    const auto& table = deprecatedLanguages();
    const auto it = table.find(code);
    return std::string(it == table.end() ? code : it->second);
}

std::string canonicalRegionCode(std::string_view code) {
    const auto& table = deprecatedRegions();
    const auto it = table.find(code);
    return std::string(it == table.end() ? code : it->second);
}

std::string localeTagOf(const AppLocale& locale) {
    std::string tag = canonicalLanguageCode(locale.languageCode);
    if (!locale.countryCode.empty()) tag += "_" + canonicalRegionCode(locale.countryCode);
    return tag;
}

}  // namespace app
