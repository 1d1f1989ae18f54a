/*
 * Presents the wallet's data to QML and drives the refresh and withdrawal flows. A change of the
 * provider or the context, a new filter or a finished refresh emits changed, which rebuilds the
 * rows and makes the bound properties read again. Balances, rows and details are computed from the
 * context at each call, so nothing here can lag behind the wallet's data. The flows are coroutines
 * that hold QPointers and test them after waiting, because the page, the data or the catalogue may
 * go meanwhile. A withdrawal passes the checks, then the dialog, then submitWithdrawal, and once
 * accepted ends in a refresh.
 */
#include "app/screens/wallet/page/wallet_page_model.h"

#include <cmath>
#include <cstdio>

#include "app/api/models/model_reader.h"
#include "app/api/provider/api_provider.h"
#include "app/foundation/money_text.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/wallet/page/withdrawal_request.h"
#include "app/screens/wallet/wallet_data.h"
#include "base/async.h"

namespace app {

namespace {

using enum MessageId;

QString pageQString(const std::string& s) { return QString::fromStdString(s); }
QString pageQString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An absent member and a null one both give ""; other values go through textOf, so this is not
// limited to strings as textMember is.
std::string textAt(const base::Json& map, const char* key) {
    if (!map.is_object()) return "";
    auto it = map.find(key);
    return it == map.end() || it->is_null() ? std::string() : base::textOf(*it);
}

QVariantMap pageRow(std::string_view label, const std::string& value) {
    return {{"label", pageQString(label)}, {"value", pageQString(value)}};
}

QString money(std::int64_t cents) { return pageQString(formatMoneyText(static_cast<double>(cents))); }

// In cents, so 500.00; used when the payout settings hold no number for the minimum.
constexpr std::int64_t kDefaultMinimumCents = 50000;

// These two stand in as the other arm of a conditional whose first arm is a task of the same type,
// for when the page or the data is gone.
QCoro::Task<WithdrawalResult> noWithdrawal() { co_return WithdrawalResult{}; }
QCoro::Task<void> nothingToDo() { co_return; }

}  // namespace

// Connected before any view can connect, and Qt calls direct slots in the order of connection, so
// the rows are rebuilt before later receivers of changed read them.
WalletPageModel::WalletPageModel(QObject* parent) : QObject(parent) {
    connect(this, &WalletPageModel::changed, this, &WalletPageModel::updateRows);
}

void WalletPageModel::setContext(WalletContext* context) {
    if (context_ == context) return;
    // The former provider is let go first; otherwise its changes would go on rebuilding this page
    // after the switch.
    QObject::disconnect(apiConnection_);
    context_ = context;
    if (context && context->api())
        apiConnection_ = connect(context->api(), &ApiProvider::changed, this, &WalletPageModel::changed);
    emit contextChanged();
    // The properties notify through changed, not contextChanged, so both signals are needed for a
    // new context to show.
    emit changed();
}

// The guard for the accessors below: the pointers are weak and may turn null at any time between
// calls, so it is asked anew each time.
bool WalletPageModel::serviceAvailable() const { return context_ && context_->api() && context_->data(); }
bool WalletPageModel::busy() const { return serviceAvailable() && context_->api()->loading(); }

QString WalletPageModel::walletId() const {
    return serviceAvailable() ? pageQString(context_->data()->wallet().walletId) : QString();
}
QString WalletPageModel::currencyCode() const {
    return pageQString(audLabel().empty() ? std::string("AUD") : audLabel());
}

QString WalletPageModel::balanceText() const {
    return money(serviceAvailable() ? context_->data()->wallet().totalBalance : 0);
}
bool WalletPageModel::showBreakdown() const {
    return serviceAvailable() && context_->data()->wallet().heldBalance > 0;
}
QString WalletPageModel::heldText() const {
    return money(serviceAvailable() ? context_->data()->wallet().heldBalance : 0);
}
QString WalletPageModel::availableText() const {
    return money(serviceAvailable() ? context_->data()->wallet().availableBalance : 0);
}

// Filters a fresh copy in the wallet's own order. updateRows and detail both use it, so a row's
// index means the same transaction in both as long as neither the data nor the filter has changed.
base::Json WalletPageModel::shownTransactions() const {
    base::Json out = base::Json::array();
    if (!serviceAvailable()) return out;
    const std::string current = filter_.toStdString();
    for (const base::Json& t : context_->data()->wallet().walletTransactions)
        if (passesTransactionFilter(t, current)) out.push_back(t);
    return out;
}

kit::ListState WalletPageModel::listState() const {
    // Loading comes before the count, so a request under way reports Loading even when there are
    // transactions to show.
    if (busy()) return kit::ListState::Loading;
    return shownTransactions().empty() ? kit::ListState::Empty : kit::ListState::Shown;
}

void WalletPageModel::updateRows() {
    QList<QVariantMap> out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    // Titles and times need the catalogue; without it the list is emptied rather than left with
    // old texts.
    if (!l10n) {
        transactions_.setRows({});
        return;
    }
    const base::Json plans = context_->plans();
    // Captures the weak pointer by value and falls back to the catalogue name once the context is
    // gone.
    const PlanNamer namer = [context = context_](const std::string& name) {
        return context ? context->planName(name) : name;
    };
    // Read once, so all rows measure their age from the same moment.
    const base::UtcTime now = base::UtcTime::now();
    for (const base::Json& t : shownTransactions()) {
        QVariantMap tile;
        tile["id"] = pageQString(textAt(t, "id"));
        tile["icon"] = pageQString(transactionIconName(t));
        tile["tone"] = static_cast<int>(transactionTone(t));
        tile["title"] = pageQString(transactionTitle(*l10n, t, plans, namer));
        const std::string created = textAt(t, "created_at");
        tile["timeText"] = pageQString(
            relativeTimeText(*l10n, created.empty() ? std::nullopt : std::optional(created), now));
        tile["amountText"] = pageQString(transactionAmountText(t));
        out.push_back(tile);
    }
    transactions_.setRows(std::move(out));
}

TransactionDetail WalletPageModel::detail(int index) const {
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    // A named copy, because `t` below refers into it.
    const base::Json shown = shownTransactions();
    // An index beyond a list that has shrunk since the tap gives the default detail, whose empty
    // title tells the view there is nothing to show.
    if (!l10n || index < 0 || static_cast<std::size_t>(index) >= shown.size()) return {};
    const base::Json& t = shown[static_cast<std::size_t>(index)];
    const PlanNamer namer = [context = context_](const std::string& name) {
        return context ? context->planName(name) : name;
    };
    const std::int64_t amount = transactionAmount(t);
    char digits[48];
    // No sign is written here, unlike in the list: -1250 reads as "12.50" after the prefix, and
    // the tone carries the direction.
    std::snprintf(digits, sizeof digits, "%.2f", std::abs(static_cast<double>(amount)) / 100.0);
    QVariantList rows;
    rows << pageRow(l10n->text(transactionId), textAt(t, "id"));
    rows << pageRow(l10n->text(type), transactionReasonLabel(*l10n, textAt(t, "reason")));
    if (const auto statusText = transactionStatusLabel(*l10n, t))
        rows << pageRow(l10n->text(status), *statusText);
    rows << pageRow(l10n->text(created), textAt(t, "created_at"));
    QVariantList amountRows;
    // Qualified because the local `amount` hides the message id of the same name.
    amountRows << pageRow(l10n->text(MessageId::amount), audPrefix() + digits);
    // The reason here is the full title, which can name the plan, while the type row above has the
    // plain label.
    amountRows << pageRow(l10n->text(reason), transactionTitle(*l10n, t, context_->plans(), namer));
    TransactionDetail out;
    out.title = pageQString(l10n->text(transactionDetails));
    out.amountTitle = pageQString(l10n->text(MessageId::amount));
    out.tone = transactionTone(t);
    out.rows = rows;
    out.amountRows = amountRows;
    out.closeLabel = pageQString(l10n->text(close));
    return out;
}

void WalletPageModel::refresh() { base::spawn(refreshAndWait(), "wallet refresh"); }

QCoro::Task<void> WalletPageModel::refreshAndWait() {
    QPointer<WalletPageModel> self(this);
    // Non-null data implies that the context and the provider were there too, so the session test
    // below needs no further check.
    QPointer<WalletData> data = serviceAvailable() ? context_->data() : nullptr;
    if (data && context_->api()->hasSession()) {
        // Both at once: the balances and the payout settings.
        base::Shared<void> wallet(data->loadWallet());
        base::Shared<bool> rule(data->loadReferralRules(false));
        // Both loads have been created by now, so waiting for them in turn does not put one behind
        // the other.
        co_await wallet;
        co_await rule;
    }
    if (!self) co_return;
    emit changed();
    // Also sent when there was no session and nothing was loaded, so a view waiting on the refresh
    // is released.
    emit refreshFinished();
}

void WalletPageModel::setFilter(const QString& filter) {
    // Choosing the current filter again gives no haptic and no rebuild.
    if (filter == filter_) return;
    selectionHaptic();
    filter_ = filter;
    emit changed();
}

void WalletPageModel::showError(const std::string& text) const {
    if (context_ && context_->messenger()) context_->messenger()->showError(text);
}

void WalletPageModel::openWithdraw() { base::spawn(openWithdrawAndWait(), "wallet withdraw"); }

QCoro::Task<void> WalletPageModel::openWithdrawAndWait() {
    QPointer<WalletPageModel> self(this);
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    // Each refusal below is told in the catalogue's words, so without one the tap does nothing.
    if (!l10n) co_return;
    if (!serviceAvailable() || !context_->api()->hasSession()) {
        showError(std::string(l10n->text(pleaseLoginToContinue)));
        co_return;
    }
    QPointer<WalletData> data = context_->data();
    // The payout settings are fetched only when they are not there yet; otherwise the flow reaches
    // the dialog without waiting.
    if (data->referral().payoutConfig.empty()) {
        co_await data->loadReferralRules(false);
        if (!self || !data) co_return;
    }
    // Fetched again, because the catalogue behind the earlier pointer may have been replaced
    // during the wait.
    l10n = context_ ? context_->localizations() : nullptr;
    if (!l10n) co_return;
    const base::Json payout = data->referral().payoutConfig;
    if (payout.empty()) {
        showError(std::string(l10n->text(withdrawalFeeInfoUnavailable)));
        co_return;
    }
    std::int64_t minimum = kDefaultMinimumCents;
    if (auto it = payout.find("min_withdraw_config"); it != payout.end() && it->is_number())
        minimum = truncateNumber(*it);
    const std::int64_t available = data->wallet().availableBalance;
    // The minimum itself is enough: with 50000, a balance of 49999 is refused and 50000 goes on.
    if (available < minimum) {
        showError(std::string(l10n->text(minimumWithdrawalBalance)) + ": " +
                  formatMoneyText(static_cast<double>(minimum)));
        co_return;
    }
    // Tested after the wait, so of two taps that both waited for the settings the second stops
    // here. Nothing suspends between this line and the assignment to dialog_.
    if (dialog_) co_return;  // one dialog at a time
    // The dialog's state can outlive the page, so the callbacks hold weak pointers instead of
    // `this`.
    WithdrawDialogModel::Submit submit = [self](WithdrawalSubmission submission) {
        return self ? self->submitWithdrawal(std::move(submission)) : noWithdrawal();
    };
    WithdrawDialogModel::Recheck recheck = [data]() { return data ? data->loadWallet() : nothingToDo(); };
    auto* model =
        new WithdrawDialogModel(available, payout, *l10n, std::move(submit), std::move(recheck), this);
    dialog_ = model;
    connect(model, &WithdrawDialogModel::accepted, this, [self] {
        if (self) base::spawn(self->withdrawalAccepted(), "wallet withdrawal accepted");
    });
    // Emitted last: a view that answers at once with withdrawDialogShown needs dialog_ to be set
    // already.
    emit withdrawDialogRequested(model);
}

// The token is read at the moment of sending, not when the dialog opened; without one a default
// result is returned and nothing is sent. After the wait only the local result is used, as the
// page may be gone.
QCoro::Task<WithdrawalResult> WalletPageModel::submitWithdrawal(WithdrawalSubmission submission) {
    const std::optional<std::string> token =
        serviceAvailable() ? context_->api()->authTokenOf() : std::nullopt;
    if (!token) co_return WithdrawalResult{};
    WithdrawalResult result = co_await sendWithdrawal(*token, std::move(submission));
    co_return result;
}

// Asks the view to close the dialog first, then shows the success message, then reloads so that
// the balances follow the withdrawal.
QCoro::Task<void> WalletPageModel::withdrawalAccepted() {
    emit withdrawDialogDone();
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    // A catalogue can only have come from a live context, so context_ needs no test of its own
    // here.
    if (l10n && context_->messenger())
        context_->messenger()->showSuccess(std::string(l10n->text(withdrawalRequestSubmitted)));
    co_await refreshAndWait();
}

void WalletPageModel::withdrawDialogShown(QObject* sheet) {
    if (!dialog_ || !sheet) return;
    // Not this page's child any more: a page torn down under an open sheet must
    // not take the state from the sheet's bindings.
    dialog_->setParent(nullptr);
    // With the parent removed, this connection is what frees the state, so it must be made
    // whenever the parent is cleared.
    connect(sheet, &QObject::destroyed, dialog_.data(), &QObject::deleteLater);
}

void WalletPageModel::withdrawDialogClosed() {
    // A submit still running keeps its own guard; the state goes with the sheet.
    dialog_ = nullptr;
}

void WalletPageModel::back() {
    tapHaptic();
    if (context_ && context_->router()) context_->router()->pop();
}

}  // namespace app
