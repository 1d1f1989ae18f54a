// Texts of the wallet messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

// The percent sign belongs to the text, so {percent} takes a bare number: 15 gives "Earn up to 15%
// on every new invitee's first paid order", while "15%" would double the sign. {cashbackAmount}
// has no currency beside it, so the argument has to bring its own. commissionClearingInfo is a
// single message with its paragraph gaps and bullets inside the string, and a translation must
// carry the same \n breaks to keep the list readable. available and availableAmount share one
// English word under two ids, so a language may word them differently, and editing one leaves the
// other as it was.
constexpr LanguageTexts kTexts[] = {
    {Language::en, {
        // Wallet page
        text(income, "Income"),
        text(expense, "Expense"),
        text(withdrawal, "Withdrawal"),
        text(clearing, "Clearing"),
        text(commissionClearingInfo, "Your commission is added to your wallet as soon as someone you referred makes a purchase.\n\nIt stays in Clearing until that purchase can no longer be refunded:\n• Apple Pay — 99 days\n• Credit or debit card — 125 days\n• Alipay or WeChat Pay — 30 days\n\nOnly your Available balance can be withdrawn to your bank or spent on membership, and withdrawals need at least 500 AUD available."),
        text(amount, "Amount"),
        text(availableAmount, "Available"),
        text(transactionDetails, "Transaction Details"),
        text(noTransactionsFound, "No transactions found"),
        text(commissionBalance, "Commission balance"),
        text(wallet, "Wallet"),
        text(available, "Available"),
        text(deposit, "Deposit"),
        text(insufficientBalance, "Insufficient balance"),
        text(balance, "Balance"),
        text(transactionId, "Transaction ID"),
        text(currentBalance, "Current Balance"),
        // Withdrawal
        text(walletBalance, "Wallet Balance"),
        text(processingFee, "Processing Fee"),
        text(conversionFee, "Conversion Fee"),
        text(youWillReceive, "You'll Receive"),
        text(finalAmountMayVary, "Final amount may vary based on exchange rates at time of transfer"),
        text(withdrawEntireBalanceNotice, "This will withdraw your entire wallet balance to the account details provided above."),
        text(withdrawalFeeInfoUnavailable, "Withdrawal fee information not available. Please try again later."),
        text(minimumWithdrawalBalance, "Minimum withdrawal balance"),
        text(withdrawalSummary, "Withdrawal Summary"),
        text(currencyNotSupportedYet, "We're working to support this currency for withdrawals. Please choose one of the available currencies above."),
        text(withdraw, "Withdraw"),
        text(targetCurrency, "Target Currency"),
        text(withdrawFunds, "Withdraw Funds"),
        text(withdrawalRequestSubmitted, "Withdrawal request submitted successfully"),
        // Checkout, shop, referral and price texts
        text(earnUpToPercent, "Earn up to {percent}% on every new invitee's first paid order — credited instantly to your wallet."),
        text(percentCreditedBackAfterPayment, "{percent}% will be credited back to your wallet after payment."),
        text(cashbackCreditedAfterPayment, "Cashback of {cashbackAmount} will be credited to your wallet after payment."),
        text(currencyUsd, "USD"),
        text(directDebitAustralianBank, "Direct debit from Australian bank account"),
        text(linkAccountBeforePaying, "Before you pay, link a username or an email address to this account (create an account) so your membership, wallet balance and order history stay with you."),
        text(commission, "Commission"),
        text(promoNotWithBalance, "Promo codes can't be combined with balance payments."),
        text(alipay, "Alipay"),
        // Account and sign-in texts
        text(deleteAccountDataWarning, "This action cannot be undone. All your data, including membership status, wallet balance, order history, and devices will be permanently deleted."),
        text(dataStoredOnDeviceOnly, "Your data is stored on this device only. If you uninstall the app, clear app data, or switch devices, all your information including membership, wallet balance, and order history will be permanently lost."),
        text(resetPasswordByEmailNote, "If you ever forget your password, you can reset it with a verification code sent to this email address."),
        text(usernameAccountDeleteNote, "This account was registered with a username and has no email address, so no verification code will be sent. Entering your password deletes the account immediately."),
        text(usernameAccountCannotReset, "An account registered with a username has no email address, so its password cannot be reset. Enter the email address you registered with."),
        text(enterValidEmailOrUsername, "Enter a valid email address, or a username of 8–20 letters and digits"),
        text(enterEmailForResetLink, "Enter your email address and we'll send you a link to reset your password"),
        // Route modes
        text(routingMode, "Routing Mode"),
        text(globalRouting, "Global Routing"),
        text(smartRouting, "Smart Routing"),
    }},
    {Language::fil, {}},
    {Language::fr, {}},
    {Language::de, {}},
    {Language::id, {}},
    {Language::it, {}},
    {Language::jv, {}},
    {Language::ms, {}},
    {Language::pt, {}},
    {Language::es, {}},
    {Language::tr, {}},
    {Language::vi, {}},
    {Language::zh, {}},
    {Language::zhSg, {}},
    {Language::bn, {}},
    {Language::my, {}},
    {Language::km, {}},
    {Language::hi, {}},
    {Language::ja, {}},
    {Language::ko, {}},
    {Language::ru, {}},
    {Language::ta, {}},
    {Language::te, {}},
    {Language::th, {}},
    {Language::ar, {}},
    {Language::fa, {}},
    {Language::ur, {}},
};

}  // namespace

// Amounts and periods in these texts are literals that follow no value in the program: 99, 125 and
// 30 days and the 500 AUD minimum in commissionClearingInfo, 8–20 characters in
// enterValidEmailOrUsername. If the minimum became 600, the sentence and its translations would
// have to change along with the rule. Some facts are spread over several messages:
// usernameAccountDeleteNote and usernameAccountCannotReset both rest on a username account having
// no email address, and deleteAccountDataWarning and dataStoredOnDeviceOnly both list membership,
// wallet balance and order history. Edit such pairs together so that they do not contradict each
// other.
AreaTexts walletTexts() { return kTexts; }

}  // namespace app::l10n
