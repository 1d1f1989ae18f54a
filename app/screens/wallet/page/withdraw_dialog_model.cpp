/*
 * Keeps one dialog's form state, turns it into texts for the view, and runs the withdrawal. Edits
 * arrive through setInput and selectCurrency, which drop stale messages and emit changed so the
 * bound properties are read again. A submit validates the shown fields, then hands a trimmed
 * submission to the callback and waits for its answer. Acceptance emits accepted and a refusal
 * leaves a message and allows another try, while an unknown outcome blocks this model from sending
 * again.
 */
#include "app/screens/wallet/page/withdraw_dialog_model.h"

#include <QPointer>
#include <cmath>
#include <cstdio>

#include "app/foundation/money_text.h"
#include "base/async.h"

namespace app {

namespace {

using enum MessageId;

// Must match the number of WithdrawalField values: it sizes errors_ and bounds both setInput and
// inputs().
constexpr int kFieldCount = 8;

QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Unchecked cast, so callers keep the index within 0 to kFieldCount - 1.
WithdrawalField fieldAt(int index) { return static_cast<WithdrawalField>(index); }

QString twoDecimals(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    return QString::fromLatin1(text);
}

}  // namespace

// Initialisation follows the declaration order and depends on it: currencies_ is built from the
// stored payout_, and selected_ is read from currencies_. The texts are held by reference and must
// outlive the model.
WithdrawDialogModel::WithdrawDialogModel(std::int64_t balanceCents, base::Json payoutConfig,
                                         const AppLocalizations& texts, Submit submit, Recheck recheck,
                                         QObject* parent)
    : QObject(parent),
      balance_(balanceCents),
      payout_(std::move(payoutConfig)),
      texts_(texts),
      submit_(std::move(submit)),
      recheck_(std::move(recheck)),
      currencies_(buildWithdrawalCurrencies(payout_)),
      selected_(currencies_.selected) {
    // One empty slot per field, so errors_ can be indexed by field before any validation has run.
    for (int i = 0; i < kFieldCount; ++i) errors_.append(QString());
}

// Stores the text untrimmed, so inputs() gives the view back what was typed. Only the edited field
// loses its message; the others keep theirs until the next submit or currency change.
void WithdrawDialogModel::setInput(int field, const QString& text) {
    if (field < 0 || field >= kFieldCount) return;
    inputs_[fieldAt(field)] = text.toStdString();
    errors_[field].clear();
    emit changed();
}

// The index counts in display order, the order of currencyLabels().
void WithdrawDialogModel::selectCurrency(int index) {
    if (index < 0 || index >= static_cast<int>(currencies_.currencies.size())) return;
    selected_ = currencies_.currencies[static_cast<std::size_t>(index)];
    // Account and address entries belong to the old currency's fields; the name is kept.
    inputs_.clearAccountDetails();
    for (QString& e : errors_) e.clear();
    emit changed();
}

void WithdrawDialogModel::submit() {
    // Fire and forget: the model outlives the dialog's view only as long as the page keeps it.
    base::spawn(submitAndWait());
}

QCoro::Task<void> WithdrawDialogModel::submitAndWait() {
    // submitting_ is set before the first suspension, so a second call made while one runs ends
    // here instead of sending twice.
    if (submitting_ || unconfirmed_ || !supported()) co_return;
    const auto errors = validateWithdrawalForm(*selected_, inputs_, texts_);
    for (QString& e : errors_) e.clear();
    for (const auto& error : errors) errors_[static_cast<int>(error.field)] = q(error.message);
    if (!errors.empty()) {
        emit changed();
        co_return;
    }
    // The model can be destroyed while the request is awaited; this pointer lives in the coroutine
    // and turns null when that happens.
    QPointer<WithdrawDialogModel> self(this);
    submitting_ = true;
    submitMessage_.clear();
    emit changed();
    WithdrawalResult result;
    if (submit_) {
        // Built before the await, so edits made while the request runs do not change what is sent.
        WithdrawalSubmission submission = withdrawalSubmission(*selected_, inputs_);
        result = co_await submit_(std::move(submission));
    }
    // Has to come before any member is touched after the await.
    if (!self) co_return;
    submitting_ = false;
    if (result.outcome == WithdrawalOutcome::unknown) {
        // The money may have moved: say so, send nothing more, read the wallet again.
        unconfirmed_ = true;
        submitMessage_ = q(texts_.text(withdrawalUnconfirmed));
        // Emitted ahead of the recheck so the message shows while the wallet reloads. No member is
        // used after that second await, when the model may be gone.
        emit changed();
        if (recheck_) co_await recheck_();
        co_return;
    }
    if (result.outcome == WithdrawalOutcome::refused) submitMessage_ = q(result.message);
    emit changed();
    // Comes last because a listener may close the dialog and drop the model.
    if (result.outcome == WithdrawalOutcome::accepted) emit accepted();
}

QString WithdrawDialogModel::availableText() const {
    return q(texts_.text(availableAmount)) + QStringLiteral(": ") +
           q(formatMoneyText(static_cast<double>(balance_)));
}

// Lists unsupported currencies too; choosing one makes supported() false, and submitAndWait then
// sends nothing.
QStringList WithdrawDialogModel::currencyLabels() const {
    QStringList out;
    for (const auto* row : currencies_.currencies)
        out.append(q(row->code) + QStringLiteral(" - ") + q(row->name));
    return out;
}

// Comparing pointers is enough, since the list and selected_ both point into the one static table.
int WithdrawDialogModel::selectedIndex() const {
    for (std::size_t i = 0; i < currencies_.currencies.size(); ++i)
        if (currencies_.currencies[i] == selected_) return static_cast<int>(i);
    return 0;
}

QString WithdrawDialogModel::selectedLabel() const {
    return q(selected_->code) + QStringLiteral(" - ") + q(selected_->name);
}

bool WithdrawDialogModel::supported() const { return currencies_.supported.count(selected_->code) > 0; }

QString WithdrawDialogModel::instruction() const { return q(withdrawalInstruction(selected_->code, texts_)); }

QString WithdrawDialogModel::nameHint() const {
    return q(
        texts_.text(std::string_view(selected_->code) == "CNY" ? enterNamePinyin : enterAccountHolderName));
}

// Null keys are skipped, so EUR yields one label and JPY three.
QStringList WithdrawDialogModel::accountLabels() const {
    QStringList out;
    for (const char* key : {selected_->bankFieldKey1, selected_->bankFieldKey2, selected_->bankFieldKey3})
        if (key) out.append(q(withdrawalKeyText(texts_, key)));
    return out;
}

QStringList WithdrawDialogModel::accountHints() const {
    QStringList out;
    for (const char* key :
         {selected_->bankFieldHintKey1, selected_->bankFieldHintKey2, selected_->bankFieldHintKey3})
        if (key) out.append(q(withdrawalKeyText(texts_, key)));
    return out;
}

// The first entry is present even when its key is "", as for CNY, so the second postal field stays
// at index 1.
QStringList WithdrawDialogModel::postalLabels() const {
    QStringList out{q(withdrawalKeyText(texts_, selected_->postalFieldKey))};
    if (selected_->secondPostalFieldKey)
        out.append(q(withdrawalKeyText(texts_, selected_->secondPostalFieldKey)));
    return out;
}

QStringList WithdrawDialogModel::postalHints() const {
    QStringList out{q(withdrawalKeyText(texts_, selected_->postalHintKey))};
    if (selected_->secondPostalHintKey)
        out.append(q(withdrawalKeyText(texts_, selected_->secondPostalHintKey)));
    return out;
}

QStringList WithdrawDialogModel::inputs() const {
    QStringList out;
    for (int i = 0; i < kFieldCount; ++i) out.append(q(inputs_[fieldAt(i)]));
    return out;
}

// The payout needs both the fee and the rate, so one missing value hides the summary.
bool WithdrawDialogModel::summaryShown() const {
    return withdrawalFixedFee(payout_).has_value() && withdrawalRate(payout_, selected_->code).has_value();
}

QString WithdrawDialogModel::amountText() const { return q(formatMoneyText(static_cast<double>(balance_))); }

QString WithdrawDialogModel::feeText() const {
    return QStringLiteral("- ") +
           q(formatMoneyText(static_cast<double>(withdrawalFixedFee(payout_).value_or(0))));
}

// The rate is the share that is left, so 0.97 is shown as "3%", rounded to a whole percent.
QString WithdrawDialogModel::conversionText() const {
    const auto rate = withdrawalRate(payout_, selected_->code);
    if (!rate) return QStringLiteral("–");
    return QString::number(std::lround(withdrawalFeePercent(*rate))) + QStringLiteral("%");
}

// A balance of 20000 cents, a fee of 500 and a rate of 0.98 give (200 - 5) * 0.98, shown as "≈
// 191.10 AUD".
QString WithdrawDialogModel::payoutText() const {
    const auto rate = withdrawalRate(payout_, selected_->code);
    const auto fee = withdrawalFixedFee(payout_);
    if (!rate || !fee) return QStringLiteral("–");
    return QStringLiteral("≈ ") + twoDecimals(withdrawalPayoutPreview(balance_, *fee, *rate)) +
           QStringLiteral(" AUD");
}

}  // namespace app
