#pragma once
// The membership as the shop's status card shows it: expired or running
// (trial or active), how much of the period is left, the expiry date and the
// time-left text with its tone.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

#include "app/api/membership/membership_reading.h"
#include "base/json.h"
#include "base/time.h"

namespace app {

class AppLocalizations;

std::optional<base::UtcTime> membershipExpiry(const base::Json& membership);
// The share of the period from "updated_at" to the expiry still to run, 0..1.
double membershipRemainingFraction(const std::string& updatedAt, const std::string& expiredAt,
                                   base::UtcTime now);
// Whole days, hours and minutes until the expiry; 0 when expired.
std::int64_t membershipDaysLeft(const base::Json& membership, base::UtcTime now);
std::int64_t membershipHoursLeft(const base::Json& membership, base::UtcTime now);
std::int64_t membershipMinutesLeft(const base::Json& membership, base::UtcTime now);
std::string membershipTimeLeftText(const AppLocalizations& l10n, const base::Json& membership,
                                   base::UtcTime now);
// "d/m/yyyy" in UTC.
std::string formatDayMonthYear(base::UtcTime time);
// The status word ("active", "trial", "expired" localized; others as they are).
std::string membershipStatusLabel(const AppLocalizations& l10n, const std::string& status);
// The label of "status" (else "status_label") with the membership word after it.
std::string membershipStatusText(const AppLocalizations& l10n, const base::Json& membership);
// The time left's colour: Error at 7 days or fewer, Warning at 8 to 14, Primary
// from 15 on; TimeLeftTone in QML.
namespace time_left_tone {
Q_NAMESPACE
QML_NAMED_ELEMENT(TimeLeftTone)
enum class TimeLeftTone { Primary, Warning, Error };
Q_ENUM_NS(TimeLeftTone)
}  // namespace time_left_tone
using time_left_tone::TimeLeftTone;
TimeLeftTone timeLeftTone(std::int64_t daysLeft);

}  // namespace app
