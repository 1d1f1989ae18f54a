#pragma once
// The app's languages: each supported locale tag with the language's own name,
// in the order of the language picker and of the supported locales ("en" first,
// the fallback).
#include <array>
#include <string_view>

namespace app {

struct LanguageName {
    std::string_view code;
    std::string_view name;
};

extern const std::array<LanguageName, 27> languageNames;

}  // namespace app
