/*
 * Rewrites a field's proposed text and carries its selection along. The filtering, limiting and
 * upper-casing rules map the old positions into the new text, while the card and paste rules
 * rebuild the text and put the caret at its end. None of them keeps state between edits, so each
 * result depends on the proposed value and the rule's own settings.
 */
#include "app/foundation/kit/text_formatters.h"

#include <algorithm>
#include <vector>

namespace app::kit {

namespace {

// QChar::isDigit() would also accept the digits of other scripts.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString onlyDigits(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isAsciiDigit(c)) out.append(c);
    }
    return out;
}

}  // namespace

TextEditValue TextEditValue::caretAtEnd(QString text) {
    TextEditValue v;
    v.text = std::move(text);
    v.selectionBase = v.selectionExtent = static_cast<int>(v.text.size());
    return v;
}

TextEditValue applyFormatters(std::span<const TextInputFormatter> formatters, TextEditValue value) {
    for (const TextInputFormatter& f : formatters) value = f(value);
    return value;
}

TextEditValue filterCharacters(const TextEditValue& value, const std::function<bool(QChar)>& keep) {
    // A position counts the kept characters before it.
    const int n = static_cast<int>(value.text.size());
    // For "1a2b" with digits kept this becomes 0, 1, 1, 2, 2, so a caret at 3 moves to 2. The
    // extra entry serves a position at the very end.
    std::vector<int> keptBefore(static_cast<std::size_t>(n) + 1, 0);
    TextEditValue out;
    for (int i = 0; i < n; ++i) {
        const bool kept = keep(value.text[i]);
        if (kept) out.text.append(value.text[i]);
        keptBefore[static_cast<std::size_t>(i) + 1] =
            keptBefore[static_cast<std::size_t>(i)] + (kept ? 1 : 0);
    }
    auto map = [&](int pos) { return pos < 0 ? -1 : keptBefore[static_cast<std::size_t>(std::min(pos, n))]; };
    out.selectionBase = map(value.selectionBase);
    out.selectionExtent = map(value.selectionExtent);
    out.composingStart = map(value.composingStart);
    out.composingEnd = map(value.composingEnd);
    // A composing range that lost all its characters is dropped, not left as an empty range.
    if (out.composingStart == out.composingEnd) out.composingStart = out.composingEnd = -1;
    return out;
}

TextEditValue digitsOnly(const TextEditValue& value) { return filterCharacters(value, isAsciiDigit); }

// A negative maxLength means no limit. Cutting six characters to four moves a caret at 6 to 4 and
// ends any composing range, even one that lay within the kept part.
TextEditValue limitLength(const TextEditValue& value, int maxLength) {
    if (maxLength < 0 || value.text.size() <= maxLength) return value;
    TextEditValue out = value;
    out.text.truncate(maxLength);
    auto clamp = [&](int pos) { return pos < 0 ? -1 : std::min(pos, maxLength); };
    out.selectionBase = clamp(value.selectionBase);
    out.selectionExtent = clamp(value.selectionExtent);
    out.composingStart = out.composingEnd = -1;
    return out;
}

TextEditValue upperCaseFormatter(const TextEditValue& value) {
    TextEditValue out;
    out.text = value.text.toUpper();
    // Upper-casing can lengthen a text (ß to SS); the selection stays inside it.
    const int n = static_cast<int>(out.text.size());
    out.selectionBase = value.selectionBase < 0 ? -1 : std::min(value.selectionBase, n);
    out.selectionExtent = value.selectionExtent < 0 ? -1 : std::min(value.selectionExtent, n);
    return out;
}

// The space is added only before a following digit: "1234" stays as it is and "12345" becomes
// "1234 5". Digits after the sixteenth are dropped.
TextEditValue cardNumberFormatter(const TextEditValue& value) {
    const QString digits = onlyDigits(value.text).left(16);
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 4 == 0) out.append(u' ');
        out.append(digits[i]);
    }
    return TextEditValue::caretAtEnd(out);
}

// "1228" becomes "12/28". The slash waits for a third digit, so deleting the 3 of "12/3" leaves
// "12" and the slash does not come back to block further deleting.
TextEditValue cardExpiryFormatter(const TextEditValue& value) {
    const QString digits = onlyDigits(value.text).left(4);
    if (digits.isEmpty()) return {};
    QString out = digits.left(2);
    if (digits.size() > 2) out += u'/' + digits.mid(2);
    return TextEditValue::caretAtEnd(out);
}

// A single character or an empty text passes through untouched, even if it is no digit. For a
// longer text without digits the last character stays, so "ab" gives "b"; with digits but no
// handler the first digit stays.
TextEditValue CodePasteFormatter::format(const TextEditValue& value) const {
    if (value.text.size() < 2) return value;
    const QString digits = onlyDigits(value.text);
    if (!digits.isEmpty()) return TextEditValue::caretAtEnd(onPaste_ ? onPaste_(digits) : digits.left(1));
    return TextEditValue::caretAtEnd(value.text.right(1));
}

}  // namespace app::kit
