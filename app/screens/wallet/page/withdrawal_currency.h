#pragma once
// The target currencies of a withdrawal: for each one the account fields the
// withdrawal dialog asks for, whether an address and a city with postal code are
// needed, and the texts that explain them. Only the set the backend accepts
// comes from the payout settings; the table itself is the app's.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/l10n/app_localizations.h"
#include "base/json.h"

namespace app {

struct WithdrawalCurrency {
    const char* code;
    const char* name;
    bool needsAddress;
    bool needsCityAndPostal;
    const char* bankFieldKey1;
    const char* bankFieldHintKey1;
    const char* bankFieldKey2;  // null: none (and then no third)
    const char* bankFieldHintKey2;
    const char* bankFieldKey3;
    const char* bankFieldHintKey3;
    const char* postalFieldKey;  // "": no postal field
    const char* postalHintKey;
    const char* secondPostalFieldKey;  // null: none
    const char* secondPostalHintKey;

    int accountFieldCount() const { return bankFieldKey3 ? 3 : bankFieldKey2 ? 2 : 1; }
    bool hasPostalField() const { return postalFieldKey[0] != '\0'; }
    bool hasSecondPostalField() const { return secondPostalFieldKey != nullptr; }
};

// The 21 rows in their stored order.
const std::vector<WithdrawalCurrency>& withdrawalCurrencyTable();
// The row of a code; null when the table has none.
const WithdrawalCurrency* withdrawalCurrency(std::string_view code);

// Shown texts of the table's keys; an unknown key is shown as itself, "" as "".
std::string withdrawalKeyText(const AppLocalizations& texts, std::string_view key);
// The instruction above the account fields; "" for a code without one.
std::string withdrawalInstruction(std::string_view code, const AppLocalizations& texts);

struct WithdrawalCurrencies {
    std::set<std::string> supported;
    std::vector<const WithdrawalCurrency*> currencies;  // display order
    const WithdrawalCurrency* selected = nullptr;
};

// The accepted set (upper-cased "supported_currencies" of the payout settings;
// HKD, AUD and CNY when absent or empty), all rows by code with CNY moved after
// USD, and the first choice: AUD when accepted, else the first accepted row in
// display order, else the first row.
WithdrawalCurrencies buildWithdrawalCurrencies(const base::Json& payoutConfig);

}  // namespace app
