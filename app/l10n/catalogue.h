#pragma once
// The catalogue's lookup: which table answers a message in a language, and the
// filling of templates and plural forms.
#include <optional>
#include <span>
#include <string>

#include "app/l10n/catalogue_tables.h"
#include "app/l10n/message_arg.h"
#include "app/l10n/message_list.h"

namespace app::l10n {

// The language's own text of a message, or nullptr where it has none.
const MessageText* ownText(Language language, MessageId id);

// The language whose table is asked when `language` has no text of its own:
// zh_SG falls back to zh, the others to English; English has none.
std::optional<Language> fallbackLanguage(Language language);

// The text that answers a message in a language, following the fallbacks. The
// English table holds every message, so there is always an answer.
struct Answer {
    const MessageText* text;
    Language language;  // whose table answered; its plural rule chooses the form
};
Answer answer(Language language, MessageId id);

// Replaces each "{name}" of the message's arguments by that argument; any other
// brace is kept as it stands. Missing arguments are left out.
std::string fillTemplate(std::string_view pattern, const MessageInfo& info, std::span<const MessageArg> args);

}  // namespace app::l10n
