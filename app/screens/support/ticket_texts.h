#pragma once
// The texts of the ticket list and the conversation: the status chip, the
// content without the device footer, the relative times and the counters.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/time.h"

namespace app {

class AppLocalizations;

// The status chip: the label, the colour and the glyph's name in the icon registry.
struct TicketStatusChip {
    std::string label;
    const char* colour;
    const char* icon;
};

// The ticket's "status" ("unknown" when absent), compared in lower case.
TicketStatusChip ticketStatusChip(const AppLocalizations& l10n, const base::Json& status);
std::string ticketStatusLabel(const AppLocalizations& l10n, const std::string& status);

// Drops a trailing "\n\n---\nDevice: ..." block, only at the very end.
std::string stripDeviceFooter(const std::string& content);

// Every '.' followed by more than six digits keeps only the first six, so
// backend times with nanoseconds parse.
std::string cutLongFractions(std::string_view text);

// A ticket's creation: relative up to 7 whole days, then day/month/year in local
// time; an unreadable text is shown as it is.
std::string formatTicketDate(const AppLocalizations& l10n, const base::Json& value, base::UtcTime now);
// A message's time: always relative.
std::string formatMessageTime(const AppLocalizations& l10n, const base::Json& value, base::UtcTime now);

// How close a field is to its limit; CounterLevel in QML.
namespace counter_level {
Q_NAMESPACE
QML_NAMED_ELEMENT(CounterLevel)
enum class CounterLevel { Normal, Warning, Limit };
Q_ENUM_NS(CounterLevel)
}  // namespace counter_level
using counter_level::CounterLevel;
CounterLevel subjectCounterLevel(qsizetype length);
CounterLevel contentCounterLevel(qsizetype length);
CounterLevel replyCounterLevel(qsizetype length);
// The colour of a counter at a level: orange near the limit, red at it; "" for
// the normal level, drawn in the text colour.
const char* counterLevelColour(CounterLevel level);

inline constexpr qsizetype kSubjectLimit = 100;
inline constexpr qsizetype kContentLimit = 1000;
inline constexpr qsizetype kReplyLimit = 500;
inline constexpr qsizetype kSubjectMinimum = 5;

}  // namespace app
