#pragma once
// The shape of the text tables: each area's source file lists, per language,
// the messages that language translates.
#include <initializer_list>
#include <span>

#include "app/l10n/language.h"
#include "app/l10n/message_id.h"

namespace app {

// The forms of a plural message; a missing form is nullptr. `other` is always set.
struct PluralForms {
    const char* zero = nullptr;
    const char* one = nullptr;
    const char* two = nullptr;
    const char* few = nullptr;
    const char* many = nullptr;
    const char* other = nullptr;
};

// One language's text of one message: a plain text or a template with the
// argument names in braces ("{count} log entries"), or the forms of a plural.
// The forms live apart: most messages have none, and the tables stay small.
struct MessageText {
    MessageId id;
    const char* text = nullptr;
    const PluralForms* forms = nullptr;

    // The forms, all missing for a message that is not a plural.
    const PluralForms& pluralForms() const {
        static constexpr PluralForms kNone{};
        return forms ? *forms : kNone;
    }
};

namespace l10n {

constexpr MessageText text(MessageId id, const char* value) { return {id, value, nullptr}; }
constexpr MessageText plural(MessageId id, const PluralForms& forms) { return {id, nullptr, &forms}; }

// One language's texts of one area.
struct LanguageTexts {
    Language language;
    std::initializer_list<MessageText> texts;
};

using AreaTexts = std::span<const LanguageTexts>;

}  // namespace l10n
}  // namespace app
