#pragma once
// Servers grouped by their "country" text, and the countries in the order of
// their names in the user's language.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace app {

// The "country" text of a server map; "" when absent or not a text.
std::string serverCountry(const base::Json& server);

// Servers of equal country text, in list order; servers without a country belong to none.
std::map<std::string, std::vector<base::Json>> groupServersByCountry(const std::vector<base::Json>& servers);

// Plain comparison of the two localized names in UTF-16 code units, ascending.
bool compareByRegionName(std::string_view a, std::string_view b, std::string_view localeTag);

// The group keys sorted by compareByRegionName.
std::vector<std::string> sortedCountries(const std::map<std::string, std::vector<base::Json>>& groups,
                                         std::string_view localeTag);

// A catalogue locale name ("zh_SG") as a tag with "-" between its parts ("zh-SG").
std::string regionLocaleTagOf(std::string_view localeName);

}  // namespace app
