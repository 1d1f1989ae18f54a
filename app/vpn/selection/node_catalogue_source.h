#pragma once
// What node selection needs of the API provider's membership state: whether
// the usage quota keeps the user off a country (an upper-case two-letter code).
#include <string>

namespace app {

class NodeCatalogueSource {
public:
    virtual ~NodeCatalogueSource() = default;
    // True only when over quota, the country is non-empty, and the non-empty
    // list of allowed countries does not hold it (exact match).
    virtual bool isCountryRestricted(const std::string& country) const = 0;
};

}  // namespace app
