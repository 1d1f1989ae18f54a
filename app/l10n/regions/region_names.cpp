/*
 * Resolves a country code or English country name to a display name in a requested language, or to
 * a flag emoji. Input is first normalized to an upper-case code, then a locale tag picks a name
 * table, with the bare language and finally English as fallbacks. The indexes and tables are
 * function-local statics, built on first use and only read afterwards, so returned references and
 * record pointers stay usable until program exit. The data must contain a source with the code
 * "en", because the fallbacks dereference it directly.
 */
#include "app/l10n/regions/region_names.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <mutex>

#include "app/l10n/regions/region_name_data.h"

namespace app {
namespace {

// Qt's case mapping is the full, locale-independent Unicode one ("ß" becomes "SS").
QString qt(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }
std::string upper(std::string_view s) { return utf8(qt(s).toUpper()); }

// Aliases that servers and zones use besides CLDR's English names.
constexpr regiondata::NameKey kAliases[] = {
    {"GREAT BRITAIN", "GB"}, {"UNITED STATES OF AMERICA", "US"}, {"KOREA", "KR"},
    {"UAE", "AE"},           {"CZECH REPUBLIC", "CZ"},           {"HONG KONG", "HK"},
    {"TURKEY", "TR"},
};

// Emplacing keeps the first row when a code occurs twice.
std::unique_ptr<RegionNameTable> buildTable(const regiondata::Source& source) {
    RegionNameTable::Entries entries;
    for (std::size_t i = 0; i < source.count; ++i) {
        const auto& row = source.rows[i];
        RegionName r{row.code, row.name, std::nullopt};
        // A std::string cannot be built from nullptr, so a missing short form stays nullopt.
        if (row.shortName) r.shortName = row.shortName;
        entries.emplace(r.code, std::move(r));
    }
    return std::make_unique<RegionNameTable>(std::move(entries));
}

const RegionNameTable& englishTable() { return regionNameLocales().find("en")->second->table(); }

// The code must already be in the upper-case form of the keys; lookupRegionName does that
// conversion for outside callers.
const RegionName* recordIn(const RegionNameTable& table, const std::string& code) {
    auto it = table.entries().find(code);
    return it == table.entries().end() ? nullptr : &it->second;
}

}  // namespace

// An unknown code gives nullptr and, unlike std::map's operator[], inserts nothing.
const RegionName* RegionNameTable::operator[](std::string_view code) const {
    return lookupRegionName(*this, code);
}

// Builds a language's table on its first request, so languages nobody asks for cost one empty
// slot. source_ is the position in sources() that regionNameLocales() handed to the descriptor.
const RegionNameTable& RegionNameLocale::table() const {
    struct Slot {
        std::once_flag once;
        std::unique_ptr<RegionNameTable> table;
    };
    static const auto sources = regiondata::sources();
    // std::once_flag can be neither copied nor moved, which rules out a growing vector; the array
    // is allocated once at its final size.
    static std::unique_ptr<Slot[]> cache(new Slot[sources.size()]);
    Slot& slot = cache[source_];
    // Each slot has its own flag, so building one language does not hold up threads that want
    // another. If buildTable throws, the flag stays unset and the next call tries again.
    std::call_once(slot.once, [&] { slot.table = buildTable(sources[source_]); });
    return *slot.table;
}

const std::map<std::string, const RegionNameLocale*, std::less<>>& regionNameLocales() {
    struct Locales {
        std::deque<RegionNameLocale> descriptors;
        std::map<std::string, const RegionNameLocale*, std::less<>> byCode;
    };
    // byCode points into descriptors. A deque keeps its elements in place as it grows at the end,
    // and moving the whole deque out keeps them too; a vector could reallocate and leave the map
    // dangling.
    static const Locales locales = [] {
        Locales l;
        const auto sources = regiondata::sources();
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto& d = l.descriptors.emplace_back(sources[i].catalogueCode, i);
            l.byCode.emplace(d.code(), &d);
        }
        return l;
    }();
    return locales.byCode;
}

const std::map<std::string, std::string, std::less<>>& regionCodesByEnglishName() {
    static const auto map = [] {
        std::map<std::string, std::string, std::less<>> m;
        for (const auto& k : regiondata::englishNameKeys()) m.emplace(k.key, k.code);
        // emplace does not overwrite, so a generated name wins over an alias with the same key.
        for (const auto& k : kAliases) m.emplace(k.key, k.code);
        return m;
    }();
    return map;
}

// Takes the codes from the name index, not from the rows, so a code that has a row but no English
// name key or alias counts as unknown. The set folds repeats, such as several names for KR.
const std::set<std::string, std::less<>>& knownRegionCodes() {
    static const auto codes = [] {
        std::set<std::string, std::less<>> s;
        for (const auto& [key, code] : regionCodesByEnglishName()) s.insert(code);
        return s;
    }();
    return codes;
}

// Accepts a code or an English name in any letter case: " korea " becomes "KOREA" and then "KR",
// while "au" matches no name and comes back as "AU". The result is not validated; unrecognized
// text returns trimmed and in upper case.
std::string normalizeRegionCode(std::string_view input) {
    std::string text = utf8(qt(input).trimmed().toUpper());
    if (text == "UK") return "GB";
    const auto& names = regionCodesByEnglishName();
    if (auto it = names.find(text); it != names.end()) return it->second;
    return text;
}

std::string toFlagEmoji(std::string_view input) {
    const std::string code = normalizeRegionCode(input);
    auto isAsciiUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    // The offset below only fits A to Z, so "Narnia" and an empty input get the white flag.
    // Membership in knownRegionCodes() is not tested: any two letters yield a pair of indicators.
    if (code.size() != 2 || !isAsciiUpper(code[0]) || !isAsciiUpper(code[1]))
        return "\xF0\x9F\x8F\xB3\xEF\xB8\x8F";  // U+1F3F3 U+FE0F, the white flag
    std::string flag;
    for (char c : code) {
        // Regional indicator A is U+1F1E6: F0 9F 87 A6 in UTF-8.
        const char32_t cp = static_cast<char32_t>(c) + 127397;
        // All 26 indicators lie in U+1F1E6 to U+1F1FF, so the first byte is constant. For 'U', 85
        // + 127397 is U+1F1FA, which gives F0 9F 87 BA.
        flag += static_cast<char>(0xF0);
        flag += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        flag += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        flag += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return flag;
}

std::string languageSubtagOf(std::string_view localeTag) {
    QString tag = qt(localeTag).trimmed().replace(u'_', u'-').toLower();
    return utf8(tag.left(tag.indexOf(u'-')));  // left(-1) is the whole text
}

// Joins the first and last parts of the tag and ignores what lies between: "zh-Hans-SG" is looked
// up as "zh_SG". "zh_Hans" becomes "zh_HANS", and if that misses, the subtag "zh" is tried before
// English.
const RegionNameLocale& findRegionNameLocale(std::string_view localeTag) {
    const QStringList parts = qt(localeTag).trimmed().replace(u'-', u'_').split(u'_');
    QString key = parts.front().toLower();
    if (parts.size() >= 2) key += u'_' + parts.back().toUpper();
    const auto& locales = regionNameLocales();
    if (auto it = locales.find(utf8(key)); it != locales.end()) return *it->second;
    if (auto it = locales.find(languageSubtagOf(localeTag)); it != locales.end()) return *it->second;
    return *locales.find("en")->second;
}

std::string localizeRegionName(std::string_view input, std::string_view localeTag) {
    const std::string code = normalizeRegionCode(input);
    // Unknown input comes back exactly as given, not in its normalized upper-case form.
    if (!knownRegionCodes().contains(code)) return std::string(input);
    const RegionNameTable& table = findRegionNameLocale(localeTag).table();
    const RegionName* record = recordIn(table, code);
    const RegionName* english = recordIn(englishTable(), code);

    // Only Hong Kong and Macao are shown by their short forms, without "SAR China".
    if (code == "HK" || code == "MO") {
        // The localized short form comes first, then the English one; if neither has text, the
        // full names below apply.
        std::optional<std::string> shortName = record ? record->shortName : std::nullopt;
        if (!shortName && english) shortName = english->shortName;
        if (shortName && !shortName->empty()) return *shortName;
    }
    if (record) return record->name;
    if (english) return english->name;
    // Reached when the code is known by name but neither table has a row for it.
    return std::string(input);
}

// Only changes letter case: spaces are not trimmed, and "UK" or a country name is not mapped to a
// code as normalizeRegionCode does.
const RegionName* lookupRegionName(const RegionNameTable& table, std::string_view code) {
    return recordIn(table, upper(code));
}

}  // namespace app
