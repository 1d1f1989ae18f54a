#pragma once
// Plural categories of integer counts for the catalogue's languages, and the choice
// of a plural message's form.
#include <cstdint>

#include "app/l10n/catalogue_tables.h"
#include "app/l10n/language.h"

namespace app {

enum class PluralCategory : std::uint8_t { zero, one, two, few, many, other };

// The cardinal category of an integer count; a negative count takes the category of
// its magnitude. zh_SG follows the rule of zh.
PluralCategory pluralCategory(Language language, std::int64_t count);

// The form that answers `count`: an exact 0, 1 or 2 takes the zero, one or two form
// where the message has it; otherwise the category's form, where a missing two form
// falls back to few and then to other, and any other missing form to other.
const char* choosePluralForm(const PluralForms& forms, Language language, std::int64_t count);

}  // namespace app
