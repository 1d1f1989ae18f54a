#include "app/foundation/kit/code_input_state.h"

#include <algorithm>

#include "app/foundation/kit/kit.h"
#include "app/foundation/kit/text_formatters.h"

namespace app::kit {

CodeInputState::CodeInputState(QObject* parent) : QObject(parent) {
    for (int i = 0; i < kLength; ++i) boxes_.append(QString());
}

QString CodeInputState::boxEdited(int index, const QString& text) {
    if (index < 0 || index >= kLength) return {};
    // A digit typed over a box's digit replaces it, as typing into an empty box
    // would; only a longer edit spreads like a paste.
    const QString& before = boxes_[index];
    if (before.size() == 1 && text.size() == 2 && (text.startsWith(before) || text.endsWith(before))) {
        const QString typed = text.startsWith(before) ? text.right(1) : text.left(1);
        if (!digitsOnly(TextEditValue::caretAtEnd(typed)).text.isEmpty()) {
            boxes_[index] = typed;
            emit boxesChanged();
            handleCodeBoxChanged(index);
        }
        return boxes_[index];
    }
    bool pasted = false;
    const CodePasteFormatter paste([&](const QString& digits) {
        pasted = true;
        spreadPastedCode(digits);
        return boxes_[index];
    });
    // The digits-only filter first, so that a pasted "12-34-56" spreads like "123456".
    const TextEditValue shown = paste.format(digitsOnly(TextEditValue::caretAtEnd(text)));
    if (pasted) return shown.text;                       // the spread already reported it
    if (shown.text == boxes_[index]) return shown.text;  // a refused character changes nothing
    boxes_[index] = shown.text;
    emit boxesChanged();
    handleCodeBoxChanged(index);
    return shown.text;
}

void CodeInputState::handleCodeBoxChanged(int index) {
    if (Kit* kit = Kit::of(this)) kit->selectionHaptic();
    const bool filled = !boxes_[index].isEmpty();
    if (filled && index < kLength - 1)
        emit focusRequested(index + 1);
    else if (!filled && index > 0)
        emit focusRequested(index - 1);
    const QString code = joinCodeDigits();
    emit codeChanged(code);
    // Completion comes only from the last box, as typed there.
    if (index == kLength - 1 && filled && code.size() == kLength) emit completed(code);
}

QString CodeInputState::spreadPastedCode(const QString& digits) {
    if (Kit* kit = Kit::of(this)) kit->selectionHaptic();
    const int n = static_cast<int>(digits.size());
    for (int j = 0; j < kLength && j < n; ++j) boxes_[j] = digits.mid(j, 1);
    emit boxesChanged();
    emit focusRequested(n >= kLength ? kLength - 1 : n);
    QString code = joinCodeDigits();
    emit codeChanged(code);
    if (n >= kLength && code.size() == kLength) emit completed(code);
    return code;
}

void CodeInputState::submitPressed(int index) {
    if (index >= 0 && index < kLength - 1) emit focusRequested(index + 1);
}

void CodeInputState::clearCode() {
    for (QString& box : boxes_) box.clear();
    emit boxesChanged();
    emit focusRequested(0);
}

}  // namespace app::kit
