/*
 * Holds the text and checks of a card entry form. Each edit runs through a chain of kit
 * formatters, is stored as shown, and is then judged by the functions of card_rules.h; signals go
 * out for what changed. The number decides the brand, and the brand decides the CVC length, so an
 * edit of the number can also change the CVC and its check. details() hands the inputs on for the
 * token request, and clear() and the destructor both go through wipeAll().
 */
#include "app/screens/shop/checkout/card_form.h"

#include <QVariantMap>
#include <array>

#include "app/foundation/kit/text_formatters.h"

namespace app {

namespace {

// The two field limits count digits, because the cut comes before the formatter that adds
// separators. Four expiry digits therefore become five characters once the slash is in.
constexpr int kNumberFieldLimit = 19;
constexpr int kExpiryFieldLimit = 4;
constexpr int kFullNumberDigits = 16;
constexpr int kFullExpiryLength = 5;

QString formatted(const QString& text, std::initializer_list<kit::TextInputFormatter> rules) {
    const std::vector<kit::TextInputFormatter> chain(rules);
    return kit::applyFormatters(chain, kit::TextEditValue::caretAtEnd(text)).text;
}

const char* iconOf(CardType type) {
    switch (type) {
        case CardType::visa:
            return "cc-visa";
        case CardType::mastercard:
            return "cc-mastercard";
        case CardType::amex:
            return "cc-amex";
        case CardType::discover:
            return "cc-discover";
        case CardType::jcb:
            return "cc-jcb";
        case CardType::unionpay:
            return "credit-card";
        case CardType::unknown:
            break;
    }
    // Reached for `unknown`, which leaves the switch by its break. The empty name is what QML sees
    // while no brand is detected.
    return "";
}

QColor colourOf(std::uint32_t argb) { return QColor::fromRgba(argb); }

// Card data must not outlive its use: the buffer is overwritten before it goes.
void wipe(QString& text) {
    text.fill(u'0');
    text.clear();
}

}  // namespace

CardForm::~CardForm() { wipeAll(); }

QString CardForm::brandIcon() const { return QString::fromUtf8(iconOf(cardType_)); }

QColor CardForm::brandColor() const { return colourOf(cardBrandColour(cardType_)); }

QVariantList CardForm::acceptedBrandList() {
    QVariantList out;
    for (const auto& brand : acceptedCardBrands()) {
        QVariantMap entry;
        // The id is a string_view, so its length is passed along; "visa" gives the icon name
        // "cc-visa".
        entry["icon"] =
            QString("cc-") + QString::fromUtf8(brand.id.data(), static_cast<qsizetype>(brand.id.size()));
        entry["color"] = colourOf(brand.colour);
        out.push_back(entry);
    }
    return out;
}

void CardForm::editNumber(const QString& text, bool focused) {
    const QString shown =
        formatted(text, {kit::digitsOnly,
                         [](const kit::TextEditValue& v) { return kit::limitLength(v, kNumberFieldLimit); },
                         kit::cardNumberFormatter});
    if (shown != number_) {
        number_ = shown;
        emit numberChanged();
    }
    // The checks run on bare digits, as number_ holds the text with the formatter's grouping.
    const std::string digits = digitsOf(number_.toStdString());
    const CardType type = detectCardType(digits);
    const bool valid = isValidCardNumber(digits);
    const bool brandChanged = type != cardType_;
    if (brandChanged || valid != numberValid_) {
        // The new type must be stored before setCvcText() runs, because that reads the length
        // through cvcLength(). With "1234" typed for amex, a change to visa cuts the CVC to "123",
        // which passes; "123" under visa stops passing when the brand becomes amex.
        cardType_ = type;
        numberValid_ = valid;
        // A new brand may take another CVC length: the CVC is cut to it and checked again.
        if (brandChanged) setCvcText(cvc_);
        emit checksChanged();
    }
    // The digit count alone moves the focus, whether or not the number passes its checksum.
    if (static_cast<int>(digits.size()) >= kFullNumberDigits && focused) emit focusRequested(Field::Expiry);
}

void CardForm::editExpiry(const QString& text, bool focused) {
    const QString shown =
        formatted(text, {kit::digitsOnly,
                         [](const kit::TextEditValue& v) { return kit::limitLength(v, kExpiryFieldLimit); },
                         kit::cardExpiryFormatter});
    if (shown != expiry_) {
        expiry_ = shown;
        emit expiryChanged();
    }
    const bool valid = isValidCardExpiry(expiry_.toStdString());
    if (valid != expiryValid_) {
        expiryValid_ = valid;
        emit checksChanged();
    }
    if (expiry_.size() == kFullExpiryLength && focused) emit focusRequested(Field::Cvc);
}

void CardForm::editCvc(const QString& text) {
    // setCvcText() does not announce a changed check itself, so the old value is kept here to
    // compare. editNumber() emits for it in the other case.
    const bool before = cvcValid_;
    setCvcText(text);
    if (cvcValid_ != before) emit checksChanged();
}

void CardForm::setCvcText(const QString& text) {
    const int length = cvcLength();
    // editNumber() passes cvc_ itself as `text`, so the result is built completely before cvc_ is
    // assigned.
    const QString shown = formatted(text, {kit::digitsOnly, [length](const kit::TextEditValue& v) {
                                               return kit::limitLength(v, length);
                                           }});
    if (shown != cvc_) {
        cvc_ = shown;
        emit cvcChanged();
    }
    cvcValid_ = cvc_.size() == length;
}

// Emits nothing, which lets the destructor use it; clear() does the signalling.
void CardForm::wipeAll() {
    wipe(number_);
    wipe(expiry_);
    wipe(cvc_);
    cardType_ = CardType::unknown;
    numberValid_ = expiryValid_ = cvcValid_ = false;
}

CardDetails CardForm::details() const {
    return {digitsOf(number_.toStdString()), expiry_.toStdString(), cvc_.toStdString()};
}

void CardForm::clear() {
    // Both flags must be taken before the wipe, which erases what they look at. A form that is
    // already empty emits nothing.
    const bool hadText = !number_.isEmpty() || !expiry_.isEmpty() || !cvc_.isEmpty();
    const bool hadChecks = numberValid_ || expiryValid_ || cvcValid_ || cardType_ != CardType::unknown;
    wipeAll();
    if (hadText) {
        emit numberChanged();
        emit expiryChanged();
        emit cvcChanged();
    }
    if (hadChecks) emit checksChanged();
}

}  // namespace app
