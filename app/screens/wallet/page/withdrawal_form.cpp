/*
 * Decides which fields a currency asks for, checks the inputs against them, builds the submission
 * and reads fee and rate from the payout settings. Completeness and validation both walk
 * shownWithdrawalFields, so they agree on what is asked. withdrawalSubmission tests the same
 * currency flags on its own, so a change to the shown fields has to be made there too. Inputs are
 * stored as typed and trimmed wherever they are checked or sent.
 */
#include "app/screens/wallet/page/withdrawal_form.h"

#include <QString>

#include "app/api/models/model_reader.h"

namespace app {

namespace {

using enum MessageId;
using F = WithdrawalField;

// Goes through QString so that Unicode white space is trimmed as well, not just ASCII blanks.
QString trimmed(const std::string& text) { return QString::fromStdString(text).trimmed(); }
std::string trimmedText(const std::string& text) { return trimmed(text).toStdString(); }

// The message for an empty field and the longest accepted length (0: no limit).
struct Rule {
    // With a limit of 0, tooLong is left empty and not used.
    std::string empty;
    int limit = 0;
    std::string tooLong;
};

// Picks messages and limits by field and by the currency's layout, since the same field can mean
// different things.
Rule ruleFor(const WithdrawalCurrency& currency, F field, const AppLocalizations& t) {
    const bool cny = std::string_view(currency.code) == "CNY";
    // A lone account field, such as the IBAN for EUR, gets its own message and a limit of 100;
    // with several parts, as for JPY, each one is merely required.
    const bool singleAccount = currency.accountFieldCount() == 1;
    switch (field) {
        case F::name:
            return {std::string(t.text(cny ? enterNamePinyin : enterAccountHolderName)), 100,
                    std::string(t.text(nameTooLong))};
        case F::account1:
            if (singleAccount)
                return {std::string(t.text(enterAccountNumber)), 100,
                        std::string(t.text(accountNumberTooLong))};
            return {std::string(t.text(required)), 0, ""};
        case F::account2:
        case F::account3:
            return {std::string(t.text(required)), 0, ""};
        case F::address:
            return {std::string(t.text(enterStreetAddress)), 200, std::string(t.text(addressTooLong))};
        case F::city:
            return {std::string(t.text(enterCity)), 100, std::string(t.text(cityNameTooLong))};
        case F::postal:
            // With two postal fields the first is not a postal code (for AUD it is the state), so
            // the postal code message and its limit of 20 do not apply.
            if (currency.hasSecondPostalField()) return {std::string(t.text(required)), 0, ""};
            return {std::string(t.text(enterPostalCode)), 20, std::string(t.text(postalCodeTooLong))};
        case F::secondPostal:
            return {std::string(t.text(required)), 0, ""};
    }
    return {};
}

}  // namespace

// Returns a reference into the struct, so setInput can assign through it. A value outside the enum
// falls through to name.
std::string& WithdrawalInputs::operator[](WithdrawalField field) {
    switch (field) {
        case F::name:
            return name;
        case F::account1:
            return account1;
        case F::account2:
            return account2;
        case F::account3:
            return account3;
        case F::address:
            return address;
        case F::city:
            return city;
        case F::postal:
            return postal;
        case F::secondPostal:
            return secondPostal;
    }
    return name;
}

// Reuses the switch above; the cast does no harm because that operator only picks a member and
// changes nothing.
const std::string& WithdrawalInputs::operator[](WithdrawalField field) const {
    return const_cast<WithdrawalInputs&>(*this)[field];
}

void WithdrawalInputs::clearAccountDetails() {
    // The name is moved out, everything is reset at once, and the name is put back, so a field
    // added to the struct later is cleared without a change here.
    std::string kept = std::move(name);
    *this = WithdrawalInputs{};
    name = std::move(kept);
}

// The order is that of the validation errors. CNY gives name and account1; AUD gives name,
// account1, account2, address, city, postal and secondPostal.
std::vector<WithdrawalField> shownWithdrawalFields(const WithdrawalCurrency& currency) {
    std::vector<F> fields{F::name, F::account1};
    if (currency.accountFieldCount() >= 2) fields.push_back(F::account2);
    if (currency.accountFieldCount() >= 3) fields.push_back(F::account3);
    if (currency.needsAddress) fields.push_back(F::address);
    if (currency.needsCityAndPostal) {
        fields.push_back(F::city);
        if (currency.hasPostalField()) fields.push_back(F::postal);
        if (currency.hasSecondPostalField()) fields.push_back(F::secondPostal);
    }
    return fields;
}

// Looks only for blanks and ignores length limits, so a complete form can still fail
// validateWithdrawalForm.
bool isWithdrawalFormComplete(const WithdrawalCurrency& currency, const WithdrawalInputs& inputs) {
    for (F field : shownWithdrawalFields(currency))
        if (trimmed(inputs[field]).isEmpty()) return false;
    return true;
}

// Gives at most one error per field and skips fields the currency does not show.
std::vector<WithdrawalFieldError> validateWithdrawalForm(const WithdrawalCurrency& currency,
                                                         const WithdrawalInputs& inputs,
                                                         const AppLocalizations& texts) {
    std::vector<WithdrawalFieldError> errors;
    for (F field : shownWithdrawalFields(currency)) {
        const Rule rule = ruleFor(currency, field, texts);
        // The size compared with the limit counts UTF-16 units after trimming, so an emoji outside
        // the basic plane counts as two.
        const QString value = trimmed(inputs[field]);
        if (value.isEmpty()) {
            errors.push_back({field, rule.empty});
        } else if (rule.limit > 0 && value.size() > rule.limit) {
            errors.push_back({field, rule.tooLong});
        }
    }
    return errors;
}

// Expects inputs that passed validation, as a blank part would still add its joining space. Parts
// are joined by one space: sort code "04-00-04" and account "12345678" become "04-00-04 12345678",
// and for AUD state "NSW" and postcode "2000" become "NSW 2000". Address, city and post are not
// filled for a currency that does not ask for them.
WithdrawalSubmission withdrawalSubmission(const WithdrawalCurrency& currency,
                                          const WithdrawalInputs& inputs) {
    WithdrawalSubmission out;
    out.name = trimmedText(inputs.name);
    out.account = trimmedText(inputs.account1);
    if (currency.accountFieldCount() >= 2) out.account += " " + trimmedText(inputs.account2);
    if (currency.accountFieldCount() >= 3) out.account += " " + trimmedText(inputs.account3);
    if (currency.needsAddress) out.address = trimmedText(inputs.address);
    if (currency.needsCityAndPostal) {
        out.city = trimmedText(inputs.city);
        out.post = trimmedText(inputs.postal);
        if (currency.hasSecondPostalField()) out.post += " " + trimmedText(inputs.secondPostal);
    }
    out.targetCurrency = currency.code;
    return out;
}

// An absent or non-numeric fee gives no value, which callers can tell apart from a fee of zero.
// The amount is in cents, as withdrawalPayoutPreview takes it.
std::optional<std::int64_t> withdrawalFixedFee(const base::Json& payoutConfig) {
    if (!payoutConfig.is_object()) return std::nullopt;
    auto it = payoutConfig.find("withdrawal_fee_config");
    if (it == payoutConfig.end() || !it->is_number()) return std::nullopt;
    return truncateNumber(*it);
}

// The code is looked up exactly as given; unlike the supported currencies, the keys of the
// settings are not upper-cased first.
std::optional<double> withdrawalRate(const base::Json& payoutConfig, const std::string& code) {
    if (!payoutConfig.is_object()) return std::nullopt;
    auto rates = payoutConfig.find("rate_fee_config");
    if (rates == payoutConfig.end() || !rates->is_object()) return std::nullopt;
    auto it = rates->find(code);
    if (it == rates->end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

double withdrawalFeePercent(double rate) { return (1.0 - rate) * 100.0; }

// The fee comes off before the rate is applied: 10000 cents, a fee of 500 and a rate of 0.97 give
// (100 - 5) * 0.97 = 92.15. The result is in whole currency units, not cents.
double withdrawalPayoutPreview(std::int64_t balanceCents, std::int64_t feeCents, double rate) {
    return (static_cast<double>(balanceCents) / 100.0 - static_cast<double>(feeCents) / 100.0) * rate;
}

}  // namespace app
