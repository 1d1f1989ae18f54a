/*
 * Groups server entries by their country text and orders those countries by their localized names.
 * groupServersByCountry() builds the map, and sortedCountries() turns its keys into the display
 * order for one locale tag, which regionLocaleTagOf() can make from a catalogue locale name.
 */
#include "app/screens/dashboard/nodes/country_groups.h"

#include <QString>
#include <algorithm>

#include "app/l10n/regions/region_names.h"

namespace app {

std::string serverCountry(const base::Json& server) {
    if (!server.is_object()) return {};
    auto it = server.find("country");
    if (it == server.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

std::map<std::string, std::vector<base::Json>> groupServersByCountry(const std::vector<base::Json>& servers) {
    std::map<std::string, std::vector<base::Json>> groups;
    for (const base::Json& server : servers) {
        std::string country = serverCountry(server);
        if (!country.empty()) groups[std::move(country)].push_back(server);
    }
    return groups;
}

namespace {
// UTF-8 byte order differs from UTF-16 code-unit order above U+FFFF, so compare as UTF-16.
QString utf16Name(std::string_view country, std::string_view localeTag) {
    const std::string name = localizeRegionName(country, localeTag);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
}  // namespace

bool compareByRegionName(std::string_view a, std::string_view b, std::string_view localeTag) {
    // For example, U+FF5E precedes U+1F600 in UTF-8 bytes (EF before F0) but follows it here,
    // because U+1F600 begins with the code unit D83D.
    return QString::compare(utf16Name(a, localeTag), utf16Name(b, localeTag), Qt::CaseSensitive) < 0;
}

std::vector<std::string> sortedCountries(const std::map<std::string, std::vector<base::Json>>& groups,
                                         std::string_view localeTag) {
    std::vector<std::pair<QString, std::string>> named;
    named.reserve(groups.size());
    // Each name is looked up once here, not again at every comparison of the sort.
    for (const auto& [country, servers] : groups) named.emplace_back(utf16Name(country, localeTag), country);
    // Countries whose names compare equal keep the map's key order, so the result is the same on
    // each run.
    std::stable_sort(named.begin(), named.end(), [](const auto& x, const auto& y) {
        return QString::compare(x.first, y.first, Qt::CaseSensitive) < 0;
    });
    std::vector<std::string> out;
    out.reserve(named.size());
    for (auto& entry : named) out.push_back(std::move(entry.second));
    return out;
}

std::string regionLocaleTagOf(std::string_view localeName) {
    std::string tag(localeName);
    // Replaces every underscore, so "zh_Hant_TW" becomes "zh-Hant-TW".
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

}  // namespace app
