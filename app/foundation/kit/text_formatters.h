#pragma once
// Rules a text field applies to every edit before it is shown. Each takes the
// proposed value and returns the value to show; a field's rules run in order,
// each on the result of the one before. Positions are UTF-16 offsets, as the
// views count them.
#include <QString>
#include <functional>
#include <span>

namespace app::kit {

struct TextEditValue {
    QString text;
    // Selection as base and extent; equal for a caret, -1 for none.
    int selectionBase = -1;
    int selectionExtent = -1;
    // The input method's unfinished range, -1 for none.
    int composingStart = -1;
    int composingEnd = -1;

    static TextEditValue caretAtEnd(QString text);
    bool operator==(const TextEditValue&) const = default;
};

using TextInputFormatter = std::function<TextEditValue(const TextEditValue&)>;

TextEditValue applyFormatters(std::span<const TextInputFormatter> formatters, TextEditValue value);

// Drops every character `keep` refuses; the selection moves with the kept text.
TextEditValue filterCharacters(const TextEditValue& value, const std::function<bool(QChar)>& keep);
// Only 0 to 9.
TextEditValue digitsOnly(const TextEditValue& value);
TextEditValue limitLength(const TextEditValue& value, int maxLength);

TextEditValue upperCaseFormatter(const TextEditValue& value);
TextEditValue cardNumberFormatter(const TextEditValue& value);
TextEditValue cardExpiryFormatter(const TextEditValue& value);

// Turns a paste (two or more characters) into one box of the code input into a
// spread over all boxes: the handler gets the pasted digits and answers what the
// pasted-into box holds afterwards.
class CodePasteFormatter {
public:
    using PasteHandler = std::function<QString(const QString& digits)>;
    explicit CodePasteFormatter(PasteHandler onPaste) : onPaste_(std::move(onPaste)) {}
    TextEditValue format(const TextEditValue& value) const;

private:
    PasteHandler onPaste_;
};

}  // namespace app::kit
