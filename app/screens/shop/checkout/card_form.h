#pragma once
// The card form's state: the three inputs as the kit's formatters leave them,
// the detected brand and the three checks that enable the pay button. QML only
// presents it and reports the user's edits:
//
//   CardForm { id: card }
//   TextField { text: card.number; onTextEdited: card.editNumber(text, activeFocus) }
//   Connections { target: card; function onFocusRequested(field) { ... } }
//
// The values are overwritten and dropped by clear() and when the form goes.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <string>

#include "app/screens/shop/checkout/card_rules.h"

namespace app {

// The card as it goes to the card processor: the number's digits, the expiry
// text as typed ("MM/YY") and the CVC.
struct CardDetails {
    std::string number;
    std::string expiry;
    std::string cvc;
};

class CardForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString number READ number NOTIFY numberChanged)
    Q_PROPERTY(QString expiry READ expiry NOTIFY expiryChanged)
    Q_PROPERTY(QString cvc READ cvc NOTIFY cvcChanged)
    Q_PROPERTY(QString cardType READ cardTypeText NOTIFY checksChanged)
    // The detected brand's glyph and colour; "" while none is detected.
    Q_PROPERTY(QString brandIcon READ brandIcon NOTIFY checksChanged)
    Q_PROPERTY(QColor brandColor READ brandColor NOTIFY checksChanged)
    // Shown while no brand is detected: [{"icon", "color"}].
    Q_PROPERTY(QVariantList acceptedBrands READ acceptedBrandList CONSTANT)
    Q_PROPERTY(int cvcLength READ cvcLength NOTIFY checksChanged)
    Q_PROPERTY(bool numberValid READ numberValid NOTIFY checksChanged)
    Q_PROPERTY(bool expiryValid READ expiryValid NOTIFY checksChanged)
    Q_PROPERTY(bool cvcValid READ cvcValid NOTIFY checksChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY checksChanged)

public:
    // The fields the caret moves on to as the card is typed.
    enum class Field { Expiry, Cvc };
    Q_ENUM(Field)

    explicit CardForm(QObject* parent = nullptr) : QObject(parent) {}
    ~CardForm() override;

    QString number() const { return number_; }
    QString expiry() const { return expiry_; }
    QString cvc() const { return cvc_; }
    CardType cardType() const { return cardType_; }
    QString cardTypeText() const { return QString::fromUtf8(cardTypeName(cardType_).data()); }
    QString brandIcon() const;
    QColor brandColor() const;
    static QVariantList acceptedBrandList();
    int cvcLength() const { return app::cvcLength(cardType_); }
    bool numberValid() const { return numberValid_; }
    bool expiryValid() const { return expiryValid_; }
    bool cvcValid() const { return cvcValid_; }
    bool complete() const { return numberValid_ && expiryValid_ && cvcValid_; }

    // An edit of an input (`focused`: that input has the focus). Each is
    // formatted as its field formats it, the checks follow, and a full number
    // or expiry asks for the focus to move on.
    Q_INVOKABLE void editNumber(const QString& text, bool focused = false);
    Q_INVOKABLE void editExpiry(const QString& text, bool focused = false);
    Q_INVOKABLE void editCvc(const QString& text);

    CardDetails details() const;
    // Overwrites and empties the three inputs; the checks go back to false.
    Q_INVOKABLE void clear();

signals:
    void numberChanged();
    void expiryChanged();
    void cvcChanged();
    void checksChanged();
    void focusRequested(app::CardForm::Field field);

private:
    void setCvcText(const QString& text);
    void wipeAll();

    QString number_;
    QString expiry_;
    QString cvc_;
    CardType cardType_ = CardType::unknown;
    bool numberValid_ = false;
    bool expiryValid_ = false;
    bool cvcValid_ = false;
};

}  // namespace app
