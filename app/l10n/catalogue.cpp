/*
 * Finds the text of a message and puts its arguments in. The first lookup builds an index by
 * language and message from the area tables; ownText reads it, and answer follows fallbackLanguage
 * until a table has the message. fillTemplate then works on the pattern found. The index keeps
 * pointers to the table entries, so the tables must live as long as the program. findMessage keeps
 * a sorted list of its own to turn names into ids.
 */
#include "app/l10n/catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "app/l10n/area_texts.h"

namespace app {

void MessageArg::appendTo(std::string& out) const {
    if (!isInteger_) {
        out.append(text_);
        return;
    }
    // std::to_string is locale-independent for integers and writes ASCII digits.
    out.append(std::to_string(integer_));
}

// The list is sorted once and then searched by halves. It holds views of the names, and it relies
// on ids running from 0 to kMessageCount - 1.
std::optional<MessageId> findMessage(std::string_view name) {
    static const std::vector<std::pair<std::string_view, MessageId>> byName = [] {
        std::vector<std::pair<std::string_view, MessageId>> list;
        list.reserve(kMessageCount);
        for (std::size_t i = 0; i < kMessageCount; ++i) {
            const auto id = static_cast<MessageId>(i);
            list.emplace_back(messageInfo(id).name, id);
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    const auto it =
        std::lower_bound(byName.begin(), byName.end(), name,
                         [](const auto& entry, std::string_view key) { return entry.first < key; });
    // lower_bound gives the first name not below the one sought, which may be a different name.
    if (it == byName.end() || it->first != name) return std::nullopt;
    return it->second;
}

namespace l10n {

namespace {

using Index = std::array<std::array<const MessageText*, kMessageCount>, kLanguageCount>;

// Built once on first use from the compiled-in tables; nothing here depends on the
// order in which the tables' translation units are initialised.
const Index& index() {
    static const Index built = [] {
        // The empty braces set every slot to nullptr, which is how ownText reports a missing
        // translation.
        Index idx{};
        for (std::size_t area = 0; area < kMessageAreaCount; ++area) {
            // If a language lists a message twice, the later entry replaces the earlier.
            for (const LanguageTexts& language : areaTexts(static_cast<MessageArea>(area)))
                for (const MessageText& entry : language.texts)
                    idx[static_cast<std::size_t>(language.language)][static_cast<std::size_t>(entry.id)] =
                        &entry;
        }
        return idx;
    }();
    return built;
}

}  // namespace

// Both values index the arrays unchecked, so they must be real enumerators.
const MessageText* ownText(Language language, MessageId id) {
    return index()[static_cast<std::size_t>(language)][static_cast<std::size_t>(id)];
}

// The chain must end, or answer would loop for ever; the longest is zh_SG, zh, English.
std::optional<Language> fallbackLanguage(Language language) {
    if (language == Language::en) return std::nullopt;
    if (language == Language::zhSg) return Language::zh;
    return Language::en;
}

Answer answer(Language language, MessageId id) {
    std::optional<Language> lang = language;
    while (lang) {
        if (const MessageText* text = ownText(*lang, id)) return {text, *lang};
        lang = fallbackLanguage(*lang);
    }
    // Only a broken English table gets here; the catalogue test rules it out.
    static constexpr MessageText kEmpty{MessageId{}, "", nullptr};
    return {&kEmpty, Language::en};
}

// With 3 for count, "{count} log entries" becomes "3 log entries". Only the pattern is scanned, so
// braces inside an argument's text are not expanded.
std::string fillTemplate(std::string_view pattern, const MessageInfo& info,
                         std::span<const MessageArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const std::size_t open = pattern.find('{', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = pattern.find('}', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        std::size_t arg = 0;
        while (arg < info.argCount && name != info.args[arg].name) ++arg;
        if (arg == info.argCount) {
            // Not one of ours: keep the brace and look on after it.
            out.append(pattern.substr(pos, open + 1 - pos));
            // Going on after the opening brace, not the closing one, still finds a name further
            // in: in "{ {count}" the first try reads " {count", the second "count".
            pos = open + 1;
            continue;
        }
        out.append(pattern.substr(pos, open - pos));
        if (arg < args.size()) args[arg].appendTo(out);
        pos = close + 1;
    }
    // Copies what follows the last replacement, including a brace that is never closed.
    out.append(pattern.substr(pos));
    return out;
}

}  // namespace l10n
}  // namespace app
