#pragma once
// Applies the text formatters to every user edit of a QML text field:
//   TextField { id: number; FieldFormatter { target: number; rules: [FieldFormatter.DigitsOnly,
//       FieldFormatter.LengthLimit, FieldFormatter.CardNumber]; maxLength: 19 } }
// The rules run in list order; a programmatic change of the text is left alone.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include "app/foundation/kit/text_formatters.h"

namespace app::kit {

class FieldFormatter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QVariantList rules READ rules WRITE setRules NOTIFY rulesChanged)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength NOTIFY rulesChanged)
    // For AllowPattern: a regular expression one character must match, such as "[A-Za-z0-9-]".
    Q_PROPERTY(QString allowedCharacter READ allowedCharacter WRITE setAllowedCharacter NOTIFY rulesChanged)

public:
    enum Rule { DigitsOnly, LengthLimit, AllowPattern, UpperCase, CardNumber, CardExpiry };
    Q_ENUM(Rule)

    explicit FieldFormatter(QObject* parent = nullptr) : QObject(parent) {}

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);
    QVariantList rules() const { return rules_; }
    void setRules(const QVariantList& rules);
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n);
    QString allowedCharacter() const { return allowed_; }
    void setAllowedCharacter(const QString& pattern);

    TextEditValue format(const TextEditValue& value) const;

signals:
    void targetChanged();
    void rulesChanged();

private slots:
    void onTextEdited();

private:
    QPointer<QQuickItem> target_;
    QMetaObject::Connection connection_;
    QVariantList rules_;
    int maxLength_ = -1;
    QString allowed_;
};

}  // namespace app::kit
