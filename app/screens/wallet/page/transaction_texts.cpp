/*
 * Turns a transaction's JSON map into the texts, icon name and tone that the wallet page shows.
 * The filter, the amount text and the tone all rest on transactionAmount, so they agree on what
 * counts as a number. A title is built by finding the product id in the reference, looking for the
 * plan with that id, and falling back to the reason's label when either step fails. The functions
 * keep no state; the catalogue, the plans and the current time are passed in by the caller.
 */
#include "app/screens/wallet/page/transaction_texts.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/foundation/money_text.h"
#include "app/foundation/time_ago_text.h"

namespace app {

namespace {

using enum MessageId;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// the bytes of UTF-8 text can be where char is signed.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An absent member, one that is not a string and a map that is no object all read as "", so
// callers have one case to test.
std::string textMember(const base::Json& map, const char* key) {
    if (!map.is_object()) return "";
    auto it = map.find(key);
    return it != map.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

// A fractional amount is cut toward zero: 199.9 gives 199 and -0.5 gives 0, which then counts as
// neither credit nor debit.
std::int64_t transactionAmount(const base::Json& transaction) {
    if (!transaction.is_object()) return 0;
    auto it = transaction.find("amount");
    if (it == transaction.end() || !it->is_number()) return 0;
    return it->is_number_integer() ? it->get<std::int64_t>() : static_cast<std::int64_t>(it->get<double>());
}

// An amount of 0 passes neither "credit" nor "debit". Any other word, not just "all", keeps the
// transaction.
bool passesTransactionFilter(const base::Json& transaction, std::string_view filter) {
    if (filter == "credit") return transactionAmount(transaction) > 0;
    if (filter == "debit") return transactionAmount(transaction) < 0;
    return true;
}

std::string transactionAmountText(const base::Json& transaction) {
    const std::int64_t amount = transactionAmount(transaction);
    char digits[48];
    // The cents are made a double before the sign is dropped, so the smallest 64-bit value does
    // not overflow. For -1250 the digits are "12.50" and the sign below is "-".
    std::snprintf(digits, sizeof digits, "%.2f", std::abs(static_cast<double>(amount)) / 100.0);
    const char* sign = amount < 0 ? "-" : "+";
    return sign + audPrefix() + digits;
}

TransactionTone transactionTone(const base::Json& transaction) {
    return transactionAmount(transaction) > 0 ? TransactionTone::Credit : TransactionTone::Debit;
}

// The reason is compared in lower case, and an unknown or absent one gets the receipt icon.
std::string transactionIconName(const base::Json& transaction) {
    const std::string reason = lower(textMember(transaction, "reason"));
    if (reason == "purchase") return "cart-shopping";
    if (reason == "withdrawal") return "circle-minus";
    if (reason == "deposit") return "circle-plus";
    if (reason == "commission" || reason == "commission_reversal") return "gift";
    if (reason == "promo_cashback") return "credit-card";
    return "receipt";
}

std::string transactionReasonLabel(const AppLocalizations& texts, std::string_view reason) {
    const std::string key = lower(reason);
    if (key == "purchase") return std::string(texts.text(purchase));
    if (key == "withdrawal") return std::string(texts.text(withdrawal));
    if (key == "commission") return std::string(texts.text(commission));
    if (key == "commission_reversal") return std::string(texts.text(referralRewardReversed));
    if (key == "deposit") return std::string(texts.text(deposit));
    if (key == "promo_cashback") return std::string(texts.text(promoCashback));
    // An unknown reason comes back with its own capitals, not the lower-case key; an empty one
    // stays empty.
    return std::string(reason);
}

// The lower-case copy is for comparing only; an unknown status is returned from the untouched
// text.
std::optional<std::string> transactionStatusLabel(const AppLocalizations& texts,
                                                  const base::Json& transaction) {
    const std::string given = textMember(transaction, "status");
    const std::string status = lower(given);
    if (status.empty()) return std::nullopt;
    if (status == "completed" || status == "complete" || status == "success")
        return std::string(texts.text(statusCompleted));
    if (status == "pending" || status == "processing") return std::string(texts.text(statusPending));
    if (status == "held" || status == "clearing" || status == "holding")
        return std::string(texts.text(clearing));
    if (status == "refunded") return std::string(texts.text(statusRefunded));
    return given;
}

// Walks the parts from left to right. For "order:7,product:42" the first part "order:7" does not
// match, the comma at 7 makes the next round start at 8, and "product:42" gives "42". Parts are
// not trimmed, so one with a space before "product:" does not match, and a bare "product:" gives
// an empty id rather than none.
std::optional<std::string> productIdFromReference(std::string_view reference) {
    constexpr std::string_view tag = "product:";
    while (true) {
        const auto comma = reference.find(',');
        const std::string_view part = reference.substr(0, comma);
        if (part.substr(0, tag.size()) == tag) return std::string(part.substr(tag.size()));
        // The last part has no comma after it; substr with npos has already taken the whole rest.
        if (comma == std::string_view::npos) return std::nullopt;
        reference.remove_prefix(comma + 1);
    }
}

bool hasMatchingId(const base::Json& item, const base::Json& id) {
    if (!item.is_object()) return false;
    auto it = item.find("id");
    return it != item.end() && *it == id;
}

std::string transactionTitle(const AppLocalizations& texts, const base::Json& transaction,
                             const base::Json& plans, const PlanNamer& planName) {
    const std::string reason = textMember(transaction, "reason");
    const bool hasReference =
        transaction.is_object() && transaction.contains("reference") && transaction["reference"].is_string();
    if (reason == "purchase" && hasReference) {
        const auto productId = productIdFromReference(transaction["reference"].get<std::string>());
        if (productId && plans.is_array()) {
            for (const base::Json& plan : plans) {
                // The id is wrapped as JSON text, so a plan whose "id" is the number 42 does not
                // match the product id "42".
                if (!hasMatchingId(plan, base::Json(*productId))) continue;
                const std::string name = base::textOf(plan.value("name", base::Json(nullptr)));
                if (!name.empty()) return std::string(texts.text(purchase)) + ": " + planName(name);
                // The first plan with the id decides; if it has no name, the title falls through
                // to the plain reason label.
                break;
            }
        }
    }
    if (reason == "promo_cashback") return std::string(texts.text(promoCashback));
    return transactionReasonLabel(texts, reason);
}

std::string relativeTimeText(const AppLocalizations& texts, const std::optional<std::string>& text,
                             base::UtcTime now) {
    // Keeps empty text from back(), which needs at least one character.
    if (!text || text->empty()) return "";
    const std::string withZone = text->back() == 'Z' ? *text : *text + "Z";
    const auto when = base::parseIso8601(withZone);
    // Returns the text as it was given, without the "Z" that was added for parsing.
    if (!when) return *text;
    return timeAgoText(texts, *when, now);
}

}  // namespace app
