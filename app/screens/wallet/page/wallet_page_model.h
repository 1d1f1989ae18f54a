#pragma once
// The wallet page ("/wallet"): the balance card with its breakdown, the
// transaction filter and list, a transaction's details and the withdrawal
// dialog's opening. Everything is read from the wallet's data at each change of
// the provider; the page keeps only its filter.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "app/foundation/kit/list_state.h"
#include "app/foundation/kit/row_list_model.h"
#include "app/screens/wallet/page/transaction_texts.h"
#include "app/screens/wallet/page/wallet_context.h"
#include "app/screens/wallet/page/withdraw_dialog_model.h"

namespace app {

// A transaction's details dialog: its title, its tone (see transactionTone), and the
// rows [{label, value}] of the transaction and of its amount. No title when
// there is no such transaction.
struct TransactionDetail {
    Q_GADGET
    QML_VALUE_TYPE(transactionDetail)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString amountTitle MEMBER amountTitle)
    Q_PROPERTY(app::transaction_tone::TransactionTone tone MEMBER tone)
    Q_PROPERTY(QVariantList rows MEMBER rows)
    Q_PROPERTY(QVariantList amountRows MEMBER amountRows)
    Q_PROPERTY(QString closeLabel MEMBER closeLabel)

public:
    QString title;
    QString amountTitle;
    TransactionTone tone = TransactionTone::Debit;
    QVariantList rows;
    QVariantList amountRows;
    QString closeLabel;
};

class WalletPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::WalletContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool serviceAvailable READ serviceAvailable NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString walletId READ walletId NOTIFY changed)
    Q_PROPERTY(QString currencyCode READ currencyCode NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(bool showBreakdown READ showBreakdown NOTIFY changed)
    Q_PROPERTY(QString heldText READ heldText NOTIFY changed)
    Q_PROPERTY(QString availableText READ availableText NOTIFY changed)
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    // Loading, Empty or Shown.
    Q_PROPERTY(app::kit::list_state::ListState listState READ listState NOTIFY changed)
    // One row per shown transaction, keyed by its id: id, icon, tone, title,
    // timeText, amountText.
    Q_PROPERTY(app::kit::RowListModel* transactions READ transactions CONSTANT)

public:
    explicit WalletPageModel(QObject* parent = nullptr);

    WalletContext* context() const { return context_.data(); }
    void setContext(WalletContext* context);

    bool serviceAvailable() const;
    bool busy() const;
    QString walletId() const;
    QString currencyCode() const;
    QString balanceText() const;
    bool showBreakdown() const;
    QString heldText() const;
    QString availableText() const;
    QString filter() const { return filter_; }
    kit::ListState listState() const;
    kit::RowListModel* transactions() { return &transactions_; }

    // After the first frame, the refresh button, pull-to-refresh and an accepted
    // withdrawal: the wallet and the referral rule; refreshFinished() when done.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setFilter(const QString& filter);
    // The details dialog's content of the shown transaction at `index`.
    Q_INVOKABLE app::TransactionDetail detail(int index) const;
    // Checks the session, the payout settings and the minimum; then
    // withdrawDialogRequested, else an error toast.
    Q_INVOKABLE void openWithdraw();
    // The dialog's state lives as long as `sheet`, the view showing it: its
    // bindings read the state until the sheet is gone, also while it closes.
    Q_INVOKABLE void withdrawDialogShown(QObject* sheet);
    // The sheet has closed (accepted, closed or dismissed): the next tap may open another.
    Q_INVOKABLE void withdrawDialogClosed();
    Q_INVOKABLE void back();

    QCoro::Task<void> refreshAndWait();
    QCoro::Task<void> openWithdrawAndWait();

signals:
    void contextChanged();
    void changed();
    void refreshFinished();
    // The page shows the dialog over this state; withdrawDialogDone closes it.
    void withdrawDialogRequested(app::WithdrawDialogModel* model);
    void withdrawDialogDone();

private:
    base::Json shownTransactions() const;
    // The shown transactions again, told to the view as what changed.
    void updateRows();
    QCoro::Task<WithdrawalResult> submitWithdrawal(WithdrawalSubmission submission);
    QCoro::Task<void> withdrawalAccepted();
    void showError(const std::string& text) const;

    QPointer<WalletContext> context_;
    QMetaObject::Connection apiConnection_;
    QString filter_ = QStringLiteral("all");
    QPointer<WithdrawDialogModel> dialog_;
    kit::RowListModel transactions_{QStringLiteral("id")};
};

}  // namespace app
