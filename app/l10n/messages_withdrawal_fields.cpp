// Texts of the withdrawal fields messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

// None of these texts has a placeholder, so each is complete as written. Digit counts appear
// twice, once in a hint and once in an instruction: 9 for ABA routing (USD), 18 for CLABE (MXN), 3
// for the institution number and 5 for the transit number (CAD). A correction to one needs the
// same correction in the other. Hints that begin with "e.g." are samples of the shape, not limits:
// accountNumberHintAud shows 8 digits and accountNumberHint shows 12, while the bound that
// accountNumberTooLong reports is 100 characters.
constexpr LanguageTexts kTexts[] = {
    {Language::en, {
        // Bank-field labels
        text(iban, "IBAN"),
        text(abaRouting, "ABA Routing"),
        text(ifsc, "IFSC Code"),
        text(swiftCode, "SWIFT/BIC"),
        text(clabe, "CLABE"),
        text(institutionNumber, "Institution Number"),
        text(transitNumber, "Transit Number"),
        text(branchCode, "Branch Code"),
        text(alipayAccount, "Alipay Account"),
        text(bsb, "BSB Number"),
        text(accountNumber, "Account Number"),
        text(bankCode, "Bank Code"),
        // Bank-field hints
        text(ibanHint, "e.g. DE89370400440532013000"),
        text(sortCodeHint, "e.g. 12-34-56"),
        text(abaRoutingHint, "9-digit routing number"),
        text(ifscHint, "e.g. HDFC0001234"),
        text(swiftCodeHint, "e.g. MBBEMYKL"),
        text(clabeHint, "18-digit CLABE"),
        text(institutionNumberHint, "3-digit code"),
        text(transitNumberHint, "5-digit code"),
        text(branchCodeHint, "Branch code"),
        text(bsbHint, "e.g., 062000"),
        text(accountNumberHintAud, "e.g., 12345678"),
        text(accountNumberHint, "e.g., 123456789012"),
        text(bankCodeHint, "e.g., 004"),
        text(commonHkBankCodes, "Common codes: 004 (HSBC), 012 (BOCHK), 024 (Hang Seng), 003 (SCB), 015 (BEA)"),
        // Instructions per currency
        text(withdrawalInstructionEur, "Enter your IBAN (any SEPA country, starts with the country code: DE, FR, IT, ES, NL, ...)."),
        text(withdrawalInstructionGbp, "Enter your UK 6-digit sort code (XX-XX-XX) and 8-digit account number."),
        text(withdrawalInstructionUsd, "Enter your 9-digit ABA routing number and US bank account number. Account type defaults to CHECKING."),
        text(withdrawalInstructionJpy, "Enter your bank code (4 digits), branch code (3 digits), and account number. Account type defaults to CURRENT (普通)."),
        text(withdrawalInstructionInr, "Enter your 11-character IFSC code and bank account number."),
        text(withdrawalInstructionIdr, "Enter your bank code and account number (Indonesian Rupiah, IDR)."),
        text(withdrawalInstructionMyr, "Enter your bank's SWIFT/BIC code (e.g. MBBEMYKL for Maybank) and account number."),
        text(withdrawalInstructionThb, "Enter your bank code and account number (Thai Baht, THB)."),
        text(withdrawalInstructionVnd, "Enter your bank code, branch code, and account number (Vietnamese Dong, VND)."),
        text(withdrawalInstructionPhp, "Enter your bank code and account number (Philippine Peso, PHP)."),
        text(withdrawalInstructionTry, "Enter your Turkish IBAN (starts with TR)."),
        text(withdrawalInstructionPkr, "Enter your Pakistani IBAN (starts with PK)."),
        text(withdrawalInstructionSgd, "Enter your bank code and account number (Singapore Dollar, SGD)."),
        text(withdrawalInstructionAed, "Enter your UAE IBAN (starts with AE)."),
        text(withdrawalInstructionMxn, "Enter your 18-digit CLABE (Mexican Peso, MXN)."),
        text(withdrawalInstructionCad, "Enter your 3-digit institution number, 5-digit transit number, and account number. Account type defaults to CHECKING."),
        text(withdrawalInstructionNzd, "Enter your New Zealand account number in the format XX-XXXX-XXXXXXX-XXX."),
        text(withdrawalInstructionBdt, "Enter your bank code, branch code, and account number (Bangladeshi Taka, BDT)."),
        text(withdrawalInstructionCny, "Enter your Alipay account (mobile number or email address linked to your Alipay)."),
        text(withdrawalInstructionAud, "Enter your Australian bank details. BSB is a 6-digit Bank-State-Branch number found on your bank statement."),
        text(withdrawalInstructionHkd, "Enter your Hong Kong bank details. Bank code is a 3-digit number."),
        // Name, address and postal fields
        text(stateProvince, "State"),
        text(postcodeHint, "e.g., 2000"),
        text(postcode, "Postcode"),
        text(stateHint, "e.g., NSW"),
        text(enterAccountHolderName, "Enter account holder name"),
        text(enterStreetAddress, "Enter street address"),
        text(enterCity, "Enter city"),
        text(enterPostalCode, "Enter postal code"),
        text(postalCode, "Postal Code"),
        text(city, "City"),
        text(streetAddress, "Street Address"),
        text(enterAccountNumber, "Enter account number"),
        text(accountHolderName, "Account Holder Name"),
        // Length checks
        text(postalCodeTooLong, "Postal code is too long (max 20 characters)"),
        text(cityNameTooLong, "City name is too long (max 100 characters)"),
        text(addressTooLong, "Address is too long (max 200 characters)"),
        text(accountNumberTooLong, "Account number is too long (max 100 characters)"),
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

// Instructions are separate messages per currency, with the currency code ending the id, so a
// further currency needs its own id and text. EUR, TRY, PKR and AED each ask for an IBAN but
// differ in the prefix they announce: any SEPA country, TR, PK and AE. The USD and CAD texts
// promise CHECKING as the default account type and the JPY text promises CURRENT, so they hold
// only while the submitted defaults agree. The maxima 20, 100, 200 and 100 in the length messages
// are literals too: a 21-character postal code is the shortest that postalCodeTooLong describes
// truthfully.
AreaTexts withdrawalFieldsTexts() { return kTexts; }

}  // namespace app::l10n
