#pragma once
// Raw territory-name rows, written by tools/regions/generate.py. Only
// region_names.cpp reads them; everyone else goes through region_names.h.

#include <cstddef>
#include <span>

namespace app::regiondata {

struct Row {
    const char* code;
    const char* name;
    const char* shortName;  // nullptr where CLDR has no short form
};

struct Source {
    const char* catalogueCode;  // "en", "zh", "zh_SG", ...
    const char* cldrLocale;
    const Row* rows;
    std::size_t count;
};

// One source per catalogue language, ordered by catalogue code.
std::span<const Source> sources();

// Upper-case English display names of the countries, with their codes.
struct NameKey {
    const char* key;
    const char* code;
};
std::span<const NameKey> englishNameKeys();

}  // namespace app::regiondata
