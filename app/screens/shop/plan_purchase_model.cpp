/*
 * Turns one plan map and a chosen quantity into the values the purchase sheet binds to. The plan
 * and its accent are fixed in the constructor, so afterwards only the quantity and the language in
 * force can alter a text. Getters keep no results: each computes afresh from the plan, the
 * quantity or the catalogue. The stepper and preset calls all end in setQuantity, which alone
 * checks the range and notifies.
 */
#include "app/screens/shop/plan_purchase_model.h"

#include <cmath>

#include "app/foundation/money_text.h"
#include "app/foundation/ui/haptics.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/shop/plan_presentation.h"

namespace app {

namespace {
QString planQString(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// A plan that is not an object is replaced by an empty one, so the key lookups below and in the
// getters have an object to search.
PlanPurchaseModel::PlanPurchaseModel(base::Json plan, const LocalizationScope* l10n, QObject* parent)
    : QObject(parent), plan_(plan.is_object() ? std::move(plan) : base::Json::object()), l10n_(l10n) {
    // ARGB with full alpha, such as 0xFF1A9BB8, does not fit a signed 32-bit integer, so it is
    // read as 64 bits and then masked. Without an integer "color" the accent stays invalid and
    // hasAccent() is false.
    if (auto it = plan_.find("color"); it != plan_.end() && it->is_number_integer()) {
        const auto argb = static_cast<QRgb>(it->get<std::int64_t>() & 0xFFFFFFFF);
        accent_ = QColor::fromRgba(argb);
    }
    if (l10n) connect(l10n, &LocalizationScope::localizationsChanged, this, &PlanPurchaseModel::textsChanged);
}

std::int64_t PlanPurchaseModel::periodDays() const {
    auto it = plan_.find("period");
    if (it == plan_.end() || !it->is_number()) return 30;
    const double period = it->get<double>();
    // The bound keeps the cast and the later multiplication by up to 12 within 64 bits. A fraction
    // is cut, not rounded: 30.9 gives 30.
    if (!std::isfinite(period) || std::fabs(period) > 1.0e9) return 30;
    return static_cast<std::int64_t>(std::trunc(period));
}

double PlanPurchaseModel::totalPrice() const { return planUnitPrice(plan_) * quantity_; }
std::int64_t PlanPurchaseModel::totalDays() const { return periodDays() * quantity_; }

QString PlanPurchaseModel::totalPriceText() const { return planQString(formatMoneyText(totalPrice())); }

QString PlanPurchaseModel::totalDaysText() const {
    const AppLocalizations* l10n = l10n_ ? l10n_->localizations() : nullptr;
    // Without a catalogue the bare number is shown: a 30-day plan at quantity 3 gives "90".
    if (!l10n) return QString::number(totalDays());
    return planQString(planPeriodLabel(*l10n, static_cast<double>(totalDays())));
}

QString PlanPurchaseModel::productName() const {
    const AppLocalizations* l10n = l10n_ ? l10n_->localizations() : nullptr;
    const std::string name =
        plan_.value("name", base::Json("")).is_string() ? plan_["name"].get<std::string>() : "";
    return l10n ? planQString(getProductName(*l10n, name)) : planQString(name);
}

QString PlanPurchaseModel::unitPriceText() const { return planQString(displayPriceText(plan_)); }

QString PlanPurchaseModel::periodText() const {
    const AppLocalizations* l10n = l10n_ ? l10n_->localizations() : nullptr;
    const double days = static_cast<double>(periodDays());
    return l10n ? planQString(planPeriodLabel(*l10n, days)) : QString::number(days);
}

bool PlanPurchaseModel::showDiscount() const { return hasPlanDiscount(plan_); }

QString PlanPurchaseModel::discountText() const { return QString::number(planDiscountPercent(plan_)) + "%"; }

QStringList PlanPurchaseModel::features() const {
    QStringList out;
    const AppLocalizations* l10n = l10n_ ? l10n_->localizations() : nullptr;
    if (!l10n) return out;
    for (const std::string& line : membershipBenefitLines(*l10n)) out << planQString(line);
    return out;
}

void PlanPurchaseModel::setQuantity(int quantity) {
    // A value outside the range is ignored, not clamped: 13 leaves the quantity as it was. An
    // unchanged value emits nothing, so bindings are not evaluated again for no reason.
    if (quantity < kMinQuantity || quantity > kMaxQuantity || quantity == quantity_) return;
    quantity_ = quantity;
    emit quantityChanged();
}

void PlanPurchaseModel::decrease() {
    if (!canDecrease()) return;
    tapHaptic();
    setQuantity(quantity_ - 1);
}

void PlanPurchaseModel::increase() {
    if (!canIncrease()) return;
    tapHaptic();
    setQuantity(quantity_ + 1);
}

void PlanPurchaseModel::choose(int quantity) {
    // The haptic comes first and does not depend on the outcome, so tapping the preset already
    // chosen is still felt.
    tapHaptic();
    setQuantity(quantity);
}

void PlanPurchaseModel::confirm() {
    mediumHaptic();
    emit confirmed(quantity_);
}

}  // namespace app
