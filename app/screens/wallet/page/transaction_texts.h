#pragma once
// How a wallet transaction reads on the wallet page: its filter, sign, colour,
// icon, title and the time since it happened. A transaction is the backend's map:
// "id", "amount" (signed cents), "reason", "reference", "created_at".
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/l10n/app_localizations.h"
#include "base/json.h"
#include "base/time.h"

namespace app {

// "amount" as cents, 0 when absent or not a number.
std::int64_t transactionAmount(const base::Json& transaction);
// "all" keeps every transaction, "credit" those above 0, "debit" those below 0.
bool passesTransactionFilter(const base::Json& transaction, std::string_view filter);

// "-" below 0, else "+" (0 too); the money prefix and the absolute amount with
// two decimals.
std::string transactionAmountText(const base::Json& transaction);
// Green above 0; red for everything else, 0 and no amount included;
// TransactionTone in QML.
namespace transaction_tone {
Q_NAMESPACE
QML_NAMED_ELEMENT(TransactionTone)
enum class TransactionTone { Credit, Debit };
Q_ENUM_NS(TransactionTone)
}  // namespace transaction_tone
using transaction_tone::TransactionTone;
TransactionTone transactionTone(const base::Json& transaction);
// The icon registry's name for the transaction's reason.
std::string transactionIconName(const base::Json& transaction);

std::string transactionReasonLabel(const AppLocalizations& texts, std::string_view reason);
// The transaction's own "status": completed, pending, held (clearing) or
// refunded in the catalogue's words, anything else as it came; none when the
// backend gives none, so nothing claims a state the backend did not report.
std::optional<std::string> transactionStatusLabel(const AppLocalizations& texts,
                                                  const base::Json& transaction);
// The plan's localized name, given its catalogue name.
using PlanNamer = std::function<std::string(const std::string& planName)>;
// A purchase names its plan when the reference holds "product:<id>" of a known
// plan; a promo cashback its label; anything else the reason label.
std::string transactionTitle(const AppLocalizations& texts, const base::Json& transaction,
                             const base::Json& plans, const PlanNamer& planName);
// The rest of the first ","-separated part that begins with "product:".
std::optional<std::string> productIdFromReference(std::string_view reference);
// A map whose "id" equals `id` (a text id never equals a number).
bool hasMatchingId(const base::Json& item, const base::Json& id);

// The time since `text` in the catalogue's words ("Just now", "5 minutes ago",
// "Yesterday", "2 weeks ago", ...), each count in its language's plural form; ""
// for none or "", the text itself when it does not read as a UTC time ("Z" is
// appended when missing, so an offset makes it unreadable).
std::string relativeTimeText(const AppLocalizations& texts, const std::optional<std::string>& text,
                             base::UtcTime now);

}  // namespace app
