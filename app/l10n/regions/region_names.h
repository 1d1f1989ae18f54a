#pragma once
// Country names and flags for servers and zones: flag emoji from a code or an
// English name, names and aliases normalised to two-letter codes, and each
// country's name in the 27 catalogue languages (CLDR territory names).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace app {

struct RegionName {
    std::string code;  // UN M.49 area code ("001") or two-letter territory code
    std::string name;
    std::optional<std::string> shortName;
};

class RegionNameTable {
public:
    using Entries = std::map<std::string, RegionName, std::less<>>;

    explicit RegionNameTable(Entries entries) : entries_(std::move(entries)) {}

    const Entries& entries() const { return entries_; }
    // Same as lookupRegionName(*this, code).
    const RegionName* operator[](std::string_view code) const;

private:
    Entries entries_;
};

class RegionNameLocale {
public:
    RegionNameLocale(std::string code, std::size_t source) : code_(std::move(code)), source_(source) {}
    RegionNameLocale(const RegionNameLocale&) = delete;
    RegionNameLocale& operator=(const RegionNameLocale&) = delete;

    const std::string& code() const { return code_; }
    // Built at the first call and kept for the process; "zh_SG" shares the
    // Simplified-Chinese table.
    const RegionNameTable& table() const;

private:
    std::string code_;
    std::size_t source_;
};

// The 27 catalogue codes (ar ... zh, zh_SG) with their descriptors.
const std::map<std::string, const RegionNameLocale*, std::less<>>& regionNameLocales();
// Upper-case English names and a few aliases, to two-letter codes (256 keys).
const std::map<std::string, std::string, std::less<>>& regionCodesByEnglishName();
// The codes that regionCodesByEnglishName() gives.
const std::set<std::string, std::less<>>& knownRegionCodes();

// Trimmed, upper-cased input mapped to its code; "UK" is GB. Unknown text
// comes back trimmed and upper-cased.
std::string normalizeRegionCode(std::string_view input);
// Regional-indicator pair for any two letters after normalising, else the white flag.
std::string toFlagEmoji(std::string_view input);
// The country's name in the locale's table, or the input unchanged when the
// input names no known country.
std::string localizeRegionName(std::string_view input, std::string_view localeTag);
// Never fails: falls back to the language alone, then to English.
const RegionNameLocale& findRegionNameLocale(std::string_view localeTag);
std::string languageSubtagOf(std::string_view localeTag);
// The record under the upper-cased code, or nullptr.
const RegionName* lookupRegionName(const RegionNameTable& table, std::string_view code);

}  // namespace app
