#pragma once
// The state of the plan purchase sheet: the plan it was opened for, the chosen
// quantity (1 to 12) and the texts derived from both. It does no backend work;
// confirm hands the quantity to whoever opened the sheet.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include "base/json.h"

namespace app {

class LocalizationScope;

class PlanPurchaseModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shop page for a plan")
    Q_PROPERTY(int quantity READ quantity NOTIFY quantityChanged)
    Q_PROPERTY(bool canDecrease READ canDecrease NOTIFY quantityChanged)
    Q_PROPERTY(bool canIncrease READ canIncrease NOTIFY quantityChanged)
    Q_PROPERTY(QString totalPriceText READ totalPriceText NOTIFY quantityChanged)
    Q_PROPERTY(QString totalDaysText READ totalDaysText NOTIFY quantityChanged)
    Q_PROPERTY(QString productName READ productName NOTIFY textsChanged)
    Q_PROPERTY(QString unitPriceText READ unitPriceText CONSTANT)
    Q_PROPERTY(QString periodText READ periodText NOTIFY textsChanged)
    Q_PROPERTY(bool showDiscount READ showDiscount CONSTANT)
    Q_PROPERTY(QString discountText READ discountText CONSTANT)
    Q_PROPERTY(bool hasAccent READ hasAccent CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QStringList features READ features NOTIFY textsChanged)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

public:
    static constexpr int kMinQuantity = 1;
    static constexpr int kMaxQuantity = 12;

    // `plan`: a ShopPlan map (see plan_presentation.h).
    PlanPurchaseModel(base::Json plan, const LocalizationScope* l10n, QObject* parent = nullptr);

    const base::Json& plan() const { return plan_; }
    int quantity() const { return quantity_; }
    bool canDecrease() const { return quantity_ > kMinQuantity; }
    bool canIncrease() const { return quantity_ < kMaxQuantity; }
    // Unit price x quantity, in cents.
    double totalPrice() const;
    // Quantity x the period in whole days (30 when the plan has none).
    std::int64_t totalDays() const;
    QString totalPriceText() const;
    QString totalDaysText() const;
    QString productName() const;
    QString unitPriceText() const;
    QString periodText() const;
    bool showDiscount() const;
    QString discountText() const;
    bool hasAccent() const { return accent_.isValid(); }
    QColor accent() const { return accent_; }
    QStringList features() const;
    QVariantList presets() const { return {1, 3, 6, 12}; }

    Q_INVOKABLE void decrease();
    Q_INVOKABLE void increase();
    Q_INVOKABLE void choose(int quantity);
    // A medium haptic, then confirmed(quantity).
    Q_INVOKABLE void confirm();

signals:
    void quantityChanged();
    void textsChanged();
    void confirmed(int quantity);

private:
    std::int64_t periodDays() const;
    void setQuantity(int quantity);

    base::Json plan_;
    QPointer<const LocalizationScope> l10n_;
    int quantity_ = kMinQuantity;
    QColor accent_;
};

}  // namespace app
