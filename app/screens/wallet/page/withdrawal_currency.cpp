/*
 * Describes the withdrawal currencies and prepares the list the dialog offers. One static table,
 * built on first use, holds a row per currency with text keys instead of texts; two further tables
 * turn those keys and the currency codes into a fixed literal or a localized message.
 * buildWithdrawalCurrencies joins the table with the payout settings and returns pointers into it,
 * which stay valid and comparable by address because the table is not changed after it is built.
 * The tables are linked only by strings, so a new currency needs matching entries in each of them.
 */
#include "app/screens/wallet/page/withdrawal_currency.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace app {

namespace {

using enum MessageId;

// Builds a row from pairs of label key and hint key. The single address flag fills both
// needsAddress and needsCityAndPostal, so a row made here has both or neither. The values are
// positional and nearly all of one pointer type, so a swapped pair would still compile and show
// the wrong text. The defaults mean one account field, an ordinary postal code and an address.
WithdrawalCurrency row(const char* code, const char* name, std::pair<const char*, const char*> f1,
                       std::pair<const char*, const char*> f2 = {nullptr, nullptr},
                       std::pair<const char*, const char*> f3 = {nullptr, nullptr},
                       std::pair<const char*, const char*> postal = {"postalCode", "enterPostalCode"},
                       std::pair<const char*, const char*> second = {nullptr, nullptr}, bool address = true) {
    return WithdrawalCurrency{code,         name,          address,      address,      f1.first,
                              f1.second,    f2.first,      f2.second,    f3.first,     f3.second,
                              postal.first, postal.second, second.first, second.second};
}

// Pairs shared by several rows: the label's key first, the hint's key second.
const std::pair<const char*, const char*> kBank{"bankCode", "bankCodeHint"};
const std::pair<const char*, const char*> kAccount{"accountNumber", "accountNumberHint"};
const std::pair<const char*, const char*> kBranch{"branchCode", "branchCodeHint"};
const std::pair<const char*, const char*> kIban{"iban", "ibanHint"};
const std::pair<const char*, const char*> kPostal{"postalCode", "enterPostalCode"};

// The order here is not the display order, which buildWithdrawalCurrencies sorts out. AUD puts the
// state in the postal slot and the postcode in the second one, so code reading the postal input
// gets the state for AUD. CNY passes "" as postal key and false for the address, which reduces its
// form to the name and one account. A row with a third account pair must have a second, because
// accountFieldCount() looks at the third key first.
std::vector<WithdrawalCurrency> makeTable() {
    return {
        row("HKD", "Hong Kong Dollar", kBank, kAccount),
        row("AUD", "Australian Dollar", {"bsb", "bsbHint"}, {"accountNumber", "accountNumberHintAud"},
            {nullptr, nullptr}, {"stateProvince", "stateHint"}, {"postcode", "postcodeHint"}),
        row("CNY", "Chinese Yuan", {"alipayAccount", "alipayAccountHint"}, {nullptr, nullptr},
            {nullptr, nullptr}, {"", ""}, {nullptr, nullptr}, false),
        row("EUR", "Euro (SEPA)", kIban),
        row("GBP", "British Pound", {"sortCode", "sortCodeHint"}, kAccount),
        row("USD", "US Dollar", {"abaRouting", "abaRoutingHint"}, kAccount),
        row("JPY", "Japanese Yen", kBank, kBranch, kAccount),
        row("INR", "Indian Rupee", {"ifsc", "ifscHint"}, kAccount),
        row("IDR", "Indonesian Rupiah", kBank, kAccount),
        row("MYR", "Malaysian Ringgit", {"swiftCode", "swiftCodeHint"}, kAccount),
        row("THB", "Thai Baht", kBank, kAccount),
        row("VND", "Vietnamese Dong", kBank, kBranch, kAccount),
        row("PHP", "Philippine Peso", kBank, kAccount),
        row("TRY", "Turkish Lira", kIban),
        row("PKR", "Pakistani Rupee", kIban),
        row("SGD", "Singapore Dollar", kBank, kAccount),
        row("AED", "UAE Dirham", kIban),
        row("MXN", "Mexican Peso", {"clabe", "clabeHint"}),
        row("CAD", "Canadian Dollar", {"institutionNumber", "institutionNumberHint"},
            {"transitNumber", "transitNumberHint"}, kAccount),
        row("NZD", "New Zealand Dollar", kAccount),
        row("BDT", "Bangladeshi Taka", kBank, kBranch, kAccount),
    };
}

// Ties a table key to its text. The id is filled in even where a literal wins, so setting the
// literal to null is enough to switch that key to the localized text.
struct KeyText {
    std::string_view key;
    MessageId id;         // used when `literal` is null
    const char* literal;  // the same in every language
};

// Keys must equal the strings used in the currency rows, case included. A key missing here breaks
// no build: withdrawalKeyText then shows the raw key to the user.
constexpr KeyText kKeyTexts[] = {
    {"bankCode", bankCode, nullptr},
    {"bsb", bsb, nullptr},
    {"alipayAccount", alipayAccount, nullptr},
    {"iban", iban, "IBAN"},
    {"sortCode", sortCode, nullptr},
    {"abaRouting", abaRouting, nullptr},
    {"ifsc", ifsc, "IFSC Code"},
    {"swiftCode", swiftCode, "SWIFT/BIC"},
    {"clabe", clabe, "CLABE"},
    {"institutionNumber", institutionNumber, nullptr},
    {"transitNumber", transitNumber, nullptr},
    {"branchCode", branchCode, nullptr},
    {"accountNumber", accountNumber, nullptr},
    {"bankCodeHint", bankCodeHint, nullptr},
    {"bsbHint", bsbHint, nullptr},
    {"alipayAccountHint", alipayAccountHint, nullptr},
    {"ibanHint", ibanHint, "e.g. DE89370400440532013000"},
    {"sortCodeHint", sortCodeHint, "e.g. 04-00-04"},
    {"abaRoutingHint", abaRoutingHint, "9-digit routing number"},
    {"ifscHint", ifscHint, "e.g. HDFC0001234"},
    {"swiftCodeHint", swiftCodeHint, "e.g. MBBEMYKL"},
    {"clabeHint", clabeHint, "18-digit CLABE"},
    {"institutionNumberHint", institutionNumberHint, "3-digit code"},
    {"transitNumberHint", transitNumberHint, "5-digit code"},
    {"branchCodeHint", branchCodeHint, "Branch code"},
    {"accountNumberHint", accountNumberHint, nullptr},
    {"accountNumberHintAud", accountNumberHintAud, nullptr},
    {"postalCode", postalCode, nullptr},
    {"stateProvince", stateProvince, nullptr},
    {"enterPostalCode", enterPostalCode, nullptr},
    {"stateHint", stateHint, nullptr},
    {"postcode", postcode, nullptr},
    {"postcodeHint", postcodeHint, nullptr},
};

// Works like KeyText, but is looked up by currency code.
struct Instruction {
    std::string_view code;
    MessageId id;
    const char* literal;
};

// HKD, AUD and CNY, which are also the fallback set of supported currencies, take localized texts;
// the other rows carry a literal that is shown in every language.
constexpr Instruction kInstructions[] = {
    {"HKD", withdrawalInstructionHkd, nullptr},
    {"AUD", withdrawalInstructionAud, nullptr},
    {"CNY", withdrawalInstructionCny, nullptr},
    {"EUR", withdrawalInstructionEur,
     "Enter your IBAN (any SEPA country, starts with the country code: DE, FR, IT, ES, NL, ...)."},
    {"GBP", withdrawalInstructionGbp,
     "Enter your UK 6-digit sort code (XX-XX-XX) and 8-digit account number."},
    {"USD", withdrawalInstructionUsd,
     "Enter your 9-digit ABA routing number and US bank account number. Account type defaults to CHECKING."},
    {"JPY", withdrawalInstructionJpy,
     "Enter your bank code (4 digits), branch code (3 digits), and account number. Account type defaults to "
     "CURRENT (普通)."},
    {"INR", withdrawalInstructionInr, "Enter your 11-character IFSC code and bank account number."},
    {"IDR", withdrawalInstructionIdr, "Enter your bank code and account number (Indonesian Rupiah, IDR)."},
    {"MYR", withdrawalInstructionMyr,
     "Enter your bank's SWIFT/BIC code (e.g. MBBEMYKL for Maybank) and account number."},
    {"THB", withdrawalInstructionThb, "Enter your bank code and account number (Thai Baht, THB)."},
    {"VND", withdrawalInstructionVnd,
     "Enter your bank code, branch code, and account number (Vietnamese Dong, VND)."},
    {"PHP", withdrawalInstructionPhp, "Enter your bank code and account number (Philippine Peso, PHP)."},
    {"TRY", withdrawalInstructionTry, "Enter your Turkish IBAN (starts with TR)."},
    {"PKR", withdrawalInstructionPkr, "Enter your Pakistani IBAN (starts with PK)."},
    {"SGD", withdrawalInstructionSgd, "Enter your bank code and account number (Singapore Dollar, SGD)."},
    {"AED", withdrawalInstructionAed, "Enter your UAE IBAN (starts with AE)."},
    {"MXN", withdrawalInstructionMxn, "Enter your 18-digit CLABE (Mexican Peso, MXN)."},
    {"CAD", withdrawalInstructionCad,
     "Enter your 3-digit institution number, 5-digit transit number, and account number. Account type "
     "defaults "
     "to CHECKING."},
    {"NZD", withdrawalInstructionNzd,
     "Enter your New Zealand account number in the format XX-XXXX-XXXXXXX-XXX."},
    {"BDT", withdrawalInstructionBdt,
     "Enter your bank code, branch code, and account number (Bangladeshi Taka, BDT)."},
};

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The local static is built once, on the first call, and returned by const reference. Pointers to
// its rows are kept elsewhere, so the vector must not grow or be reordered later.
const std::vector<WithdrawalCurrency>& withdrawalCurrencyTable() {
    static const std::vector<WithdrawalCurrency> table = makeTable();
    return table;
}

// Matches the exact upper-case code; "aud" finds nothing.
const WithdrawalCurrency* withdrawalCurrency(std::string_view code) {
    for (const auto& row : withdrawalCurrencyTable())
        if (code == row.code) return &row;
    return nullptr;
}

// A literal takes precedence over the localized message.
std::string withdrawalKeyText(const AppLocalizations& texts, std::string_view key) {
    if (key.empty()) return "";
    for (const auto& entry : kKeyTexts)
        if (entry.key == key)
            return entry.literal ? std::string(entry.literal) : std::string(texts.text(entry.id));
    return std::string(key);
}

std::string withdrawalInstruction(std::string_view code, const AppLocalizations& texts) {
    for (const auto& entry : kInstructions)
        if (entry.code == code)
            return entry.literal ? std::string(entry.literal) : std::string(texts.text(entry.id));
    return "";
}

// The supported set and the row list stay separate: the set may hold codes the table lacks, and
// the list holds every row whether supported or not.
WithdrawalCurrencies buildWithdrawalCurrencies(const base::Json& payoutConfig) {
    WithdrawalCurrencies out;
    // Settings that are no object, or whose entry is missing or no array, add nothing and leave
    // the choice to the fallback below.
    if (payoutConfig.is_object())
        if (auto it = payoutConfig.find("supported_currencies"); it != payoutConfig.end() && it->is_array())
            for (const base::Json& code : *it) out.supported.insert(upper(base::textOf(code)));
    // An empty array ends here as well, so the settings cannot switch every currency off by
    // listing none.
    if (out.supported.empty()) out.supported = {"HKD", "AUD", "CNY"};

    for (const auto& row : withdrawalCurrencyTable()) out.currencies.push_back(&row);
    std::sort(out.currencies.begin(), out.currencies.end(),
              [](const WithdrawalCurrency* a, const WithdrawalCurrency* b) {
                  // One side has to be a string_view; comparing two const char* would order by
                  // address instead of by text.
                  return std::string_view(a->code) < b->code;
              });
    // Sorting alone puts CNY between CAD and EUR; after the move the list ends with USD, CNY, VND.
    auto cny = std::find_if(out.currencies.begin(), out.currencies.end(),
                            [](const WithdrawalCurrency* c) { return std::string_view(c->code) == "CNY"; });
    if (cny != out.currencies.end()) {
        // The row pointer is copied out first because erase invalidates the iterator; USD is
        // searched for only afterwards for the same reason.
        const WithdrawalCurrency* moved = *cny;
        out.currencies.erase(cny);
        auto usd =
            std::find_if(out.currencies.begin(), out.currencies.end(),
                         [](const WithdrawalCurrency* c) { return std::string_view(c->code) == "USD"; });
        // Without a USD row CNY goes to the end, since std::next must not be applied to the end
        // iterator.
        out.currencies.insert(usd == out.currencies.end() ? usd : std::next(usd), moved);
    }

    // AUD wins over display order. With "usd" and "hkd" in the settings it is not supported, and
    // the loop below picks HKD, which comes before USD in the list.
    if (out.supported.count("AUD")) out.selected = withdrawalCurrency("AUD");
    for (const WithdrawalCurrency* row : out.currencies) {
        // Keeps the AUD choice, and stops at the first supported row otherwise.
        if (out.selected) break;
        if (out.supported.count(row->code)) out.selected = row;
    }
    // Reached when no supported code has a row, for example a set of just "XYZ". The first row,
    // AED, is then selected though unsupported, which gives callers a non-null pointer to read.
    if (!out.selected) out.selected = out.currencies.front();
    return out;
}

}  // namespace app
