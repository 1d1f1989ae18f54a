#pragma once
// The withdrawal dialog's rules without its view: the fee and payout figures of
// the summary, the completeness test, the validators run on submit, and the six
// texts handed to the withdrawal request. Bank and card details pass through
// here; nothing of them is logged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/l10n/app_localizations.h"
#include "app/screens/wallet/page/withdrawal_currency.h"
#include "base/json.h"

namespace app {

enum class WithdrawalField { name, account1, account2, account3, address, city, postal, secondPostal };

struct WithdrawalInputs {
    std::string name;
    std::string account1;
    std::string account2;
    std::string account3;
    std::string address;
    std::string city;
    std::string postal;
    std::string secondPostal;

    std::string& operator[](WithdrawalField field);
    const std::string& operator[](WithdrawalField field) const;
    // Everything but the name emptied (a change of currency).
    void clearAccountDetails();
};

struct WithdrawalFieldError {
    WithdrawalField field;
    std::string message;
};

// The fields the currency shows, in form order.
std::vector<WithdrawalField> shownWithdrawalFields(const WithdrawalCurrency& currency);

// Every shown field holds text other than white space.
bool isWithdrawalFormComplete(const WithdrawalCurrency& currency, const WithdrawalInputs& inputs);
// The first failing message of each shown field (trimmed lengths in UTF-16 units).
std::vector<WithdrawalFieldError> validateWithdrawalForm(const WithdrawalCurrency& currency,
                                                         const WithdrawalInputs& inputs,
                                                         const AppLocalizations& texts);

// The withdrawal request's texts: trimmed; the account parts joined by one
// space; the post text the postal input and, with a second postal field, one
// space and the second; address, city and post "" when the currency needs none.
struct WithdrawalSubmission {
    std::string name;
    std::string account;
    std::string address;
    std::string city;
    std::string post;
    std::string targetCurrency;
};
WithdrawalSubmission withdrawalSubmission(const WithdrawalCurrency& currency, const WithdrawalInputs& inputs);

// "withdrawal_fee_config" made whole; none when it is not a number.
std::optional<std::int64_t> withdrawalFixedFee(const base::Json& payoutConfig);
// The payout factor of "rate_fee_config" for the code; none when the settings
// have no number for it.
std::optional<double> withdrawalRate(const base::Json& payoutConfig, const std::string& code);
// (1 - rate) x 100.
double withdrawalFeePercent(double rate);
// (balance - fee) / 100 x rate, in wallet currency units.
double withdrawalPayoutPreview(std::int64_t balanceCents, std::int64_t feeCents, double rate);

}  // namespace app
