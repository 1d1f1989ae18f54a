#pragma once
// The withdrawal dialog's state for its view: the chosen currency and the
// fields it asks for, the summary of fees and payout, the inputs and their
// messages, and the submit that runs once at a time. The wallet page makes one
// each time the dialog opens and hands it the balance, the payout settings and
// the request to run.
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/screens/wallet/page/withdrawal_currency.h"
#include "app/screens/wallet/page/withdrawal_form.h"
#include "app/screens/wallet/page/withdrawal_request.h"

namespace app {

class WithdrawDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the wallet page")
    Q_PROPERTY(QString availableText READ availableText CONSTANT)
    Q_PROPERTY(QStringList currencyLabels READ currencyLabels CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY changed)
    Q_PROPERTY(QString selectedCode READ selectedCode NOTIFY changed)
    Q_PROPERTY(bool supported READ supported NOTIFY changed)
    Q_PROPERTY(QString instruction READ instruction NOTIFY changed)
    Q_PROPERTY(bool showHongKongNote READ showHongKongNote NOTIFY changed)
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY changed)
    Q_PROPERTY(int accountFieldCount READ accountFieldCount NOTIFY changed)
    Q_PROPERTY(QStringList accountLabels READ accountLabels NOTIFY changed)
    Q_PROPERTY(QStringList accountHints READ accountHints NOTIFY changed)
    Q_PROPERTY(bool needsAddress READ needsAddress NOTIFY changed)
    Q_PROPERTY(bool needsCityAndPostal READ needsCityAndPostal NOTIFY changed)
    Q_PROPERTY(bool hasSecondPostal READ hasSecondPostal NOTIFY changed)
    Q_PROPERTY(QStringList postalLabels READ postalLabels NOTIFY changed)
    Q_PROPERTY(QStringList postalHints READ postalHints NOTIFY changed)
    Q_PROPERTY(QStringList inputs READ inputs NOTIFY changed)
    Q_PROPERTY(QStringList fieldErrors READ fieldErrors NOTIFY changed)
    Q_PROPERTY(bool complete READ complete NOTIFY changed)
    Q_PROPERTY(bool summaryShown READ summaryShown NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText CONSTANT)
    Q_PROPERTY(QString feeText READ feeText CONSTANT)
    Q_PROPERTY(QString conversionText READ conversionText NOTIFY changed)
    Q_PROPERTY(QString payoutText READ payoutText NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString submitMessage READ submitMessage NOTIFY changed)
    // Sent, answer unknown: the dialog says so and sends nothing more.
    Q_PROPERTY(bool unconfirmed READ unconfirmed NOTIFY changed)

public:
    // Runs the withdrawal; the dialog stays busy until it has answered.
    using Submit = std::function<QCoro::Task<WithdrawalResult>(WithdrawalSubmission)>;
    // After an answer that did not come back: reload the wallet.
    using Recheck = std::function<QCoro::Task<void>()>;

    WithdrawDialogModel(std::int64_t balanceCents, base::Json payoutConfig, const AppLocalizations& texts,
                        Submit submit, Recheck recheck, QObject* parent = nullptr);

    // Field index of the inputs, errors and setInput: name, account 1 to 3,
    // address, city, postal, second postal.
    Q_INVOKABLE void setInput(int field, const QString& text);
    Q_INVOKABLE void selectCurrency(int index);
    // Validates, then sends once; ignored while a submit runs and after an
    // unconfirmed one.
    Q_INVOKABLE void submit();

    const WithdrawalCurrency& currency() const { return *selected_; }
    const WithdrawalInputs& formInputs() const { return inputs_; }
    QCoro::Task<void> submitAndWait();

    QString availableText() const;
    QStringList currencyLabels() const;
    int selectedIndex() const;
    QString selectedLabel() const;
    QString selectedCode() const { return QString::fromUtf8(selected_->code); }
    bool supported() const;
    QString instruction() const;
    bool showHongKongNote() const { return std::string_view(selected_->code) == "HKD"; }
    QString nameHint() const;
    int accountFieldCount() const { return selected_->accountFieldCount(); }
    QStringList accountLabels() const;
    QStringList accountHints() const;
    bool needsAddress() const { return selected_->needsAddress; }
    bool needsCityAndPostal() const { return selected_->needsCityAndPostal; }
    bool hasSecondPostal() const { return selected_->hasSecondPostalField(); }
    QStringList postalLabels() const;
    QStringList postalHints() const;
    QStringList inputs() const;
    QStringList fieldErrors() const { return errors_; }
    bool complete() const { return isWithdrawalFormComplete(*selected_, inputs_); }
    bool summaryShown() const;
    QString amountText() const;
    QString feeText() const;
    QString conversionText() const;
    QString payoutText() const;
    bool submitting() const { return submitting_; }
    QString submitMessage() const { return submitMessage_; }
    bool unconfirmed() const { return unconfirmed_; }

signals:
    void changed();
    // The withdrawal was accepted: the page closes the dialog.
    void accepted();

private:
    std::int64_t balance_;
    base::Json payout_;
    const AppLocalizations& texts_;
    Submit submit_;
    Recheck recheck_;
    WithdrawalCurrencies currencies_;
    const WithdrawalCurrency* selected_;
    WithdrawalInputs inputs_;
    QStringList errors_;
    bool submitting_ = false;
    bool unconfirmed_ = false;
    QString submitMessage_;
};

}  // namespace app
