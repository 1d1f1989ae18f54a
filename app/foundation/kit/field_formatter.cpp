/*
 * Applies a configurable chain of text rules to a QML text field as the user types. setTarget
 * connects the field's textEdited signal to onTextEdited, which reads the text and caret, runs
 * them through format and writes back a changed result. The rules are read afresh on each edit, so
 * changing them affects the next edit and leaves the present text alone.
 */
#include "app/foundation/kit/field_formatter.h"

#include <QRegularExpression>
#include <vector>

namespace app::kit {

void FieldFormatter::setTarget(QQuickItem* target) {
    if (target_ == target) return;
    // Without this, edits in the former field would still trigger formatting of the new one.
    if (connection_) disconnect(connection_);
    target_ = target;
    if (target_) {
        // TextInput and TextField both carry textEdited(), sent for user edits only.
        const QMetaObject* meta = target_->metaObject();
        // Looked up by name because the target is known here only as a QQuickItem. An item without
        // the signal is kept as target but is never formatted.
        const int signal = meta->indexOfSignal("textEdited()");
        const int slot = metaObject()->indexOfSlot("onTextEdited()");
        if (signal >= 0) connection_ = QMetaObject::connect(target_, signal, this, slot);
    }
    emit targetChanged();
}

void FieldFormatter::setRules(const QVariantList& rules) {
    rules_ = rules;
    emit rulesChanged();
}

void FieldFormatter::setMaxLength(int n) {
    // Shares rulesChanged with the other setters. The length has an effect only while LengthLimit
    // is among the rules.
    maxLength_ = n;
    emit rulesChanged();
}

void FieldFormatter::setAllowedCharacter(const QString& pattern) {
    allowed_ = pattern;
    emit rulesChanged();
}

// The chain keeps the order of `rules_`, repeats included; a number that matches no case adds
// nothing.
TextEditValue FieldFormatter::format(const TextEditValue& value) const {
    std::vector<TextInputFormatter> chain;
    for (const QVariant& r : rules_) {
        switch (static_cast<Rule>(r.toInt())) {
            case DigitsOnly:
                chain.emplace_back(digitsOnly);
                break;
            case LengthLimit:
                chain.emplace_back([n = maxLength_](const TextEditValue& v) { return limitLength(v, n); });
                break;
            case AllowPattern: {
                // Each character is tested alone against the whole pattern, so "[A-F]" works as a
                // rule while "[0-9]{2}" would refuse everything.
                const QRegularExpression re(QRegularExpression::anchoredPattern(allowed_));
                chain.emplace_back([re](const TextEditValue& v) {
                    return filterCharacters(v, [&re](QChar c) { return re.match(QString(c)).hasMatch(); });
                });
                break;
            }
            case UpperCase:
                chain.emplace_back(upperCaseFormatter);
                break;
            case CardNumber:
                chain.emplace_back(cardNumberFormatter);
                break;
            case CardExpiry:
                chain.emplace_back(cardExpiryFormatter);
                break;
        }
    }
    return applyFormatters(chain, value);
}

void FieldFormatter::onTextEdited() {
    if (!target_) return;
    TextEditValue proposed;
    proposed.text = target_->property("text").toString();
    // An edit leaves a caret (the selection properties lag behind at this point).
    proposed.selectionBase = proposed.selectionExtent = target_->property("cursorPosition").toInt();
    const TextEditValue shown = format(proposed);
    // Leaves the field untouched when nothing changed, so its caret isn't disturbed.
    if (shown == proposed) return;
    // The text goes in first: setting it moves the caret, and the new positions refer to the new
    // text.
    target_->setProperty("text", shown.text);
    const int len = static_cast<int>(shown.text.size());
    // A negative position stands for the end: with "1234" shown, -1 becomes 4.
    const int base = shown.selectionBase < 0 ? len : shown.selectionBase;
    const int extent = shown.selectionExtent < 0 ? len : shown.selectionExtent;
    if (base == extent) {
        target_->setProperty("cursorPosition", extent);
    } else {
        QMetaObject::invokeMethod(target_, "select", Q_ARG(int, base), Q_ARG(int, extent));
    }
}

}  // namespace app::kit
