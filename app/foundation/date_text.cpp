/*
 * Builds dates from plain day, month and year numbers instead of a locale's date pattern, so the
 * language can't change their order. The locale shapes just the time of day, whose digits are then
 * made Western.
 */
#include "app/foundation/date_text.h"

#include <QDateTime>
#include <QLocale>

namespace app {

namespace {

// Swaps digits by their value, so an Arabic-Indic four becomes "4". The category test leaves out
// characters such as a superscript two, which has a digit value but is no decimal digit.
QString westernDigits(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Number_DecimalDigit && c.digitValue() >= 0)
            c = QChar(u'0' + c.digitValue());
    return text;
}

std::string dayMonthYear(const QDate& date) {
    return std::to_string(date.day()) + "/" + std::to_string(date.month()) + "/" +
           std::to_string(date.year());
}

QDateTime localOf(base::UtcTime when) {
    return QDateTime::fromMSecsSinceEpoch(when.epochMs(), Qt::LocalTime);
}

}  // namespace

std::string dateText(base::UtcTime when, DateZone zone) {
    // The zone can change the day: 23:30 UTC on 3 July is already 4 July at UTC+2.
    if (zone == DateZone::local) return dayMonthYear(localOf(when).date());
    const base::UtcTime::Civil c = when.civil();
    return dayMonthYear(QDate(c.year, c.month, c.day));
}

std::string dateTimeText(base::UtcTime when, const std::string& localeName) {
    const QDateTime local = localOf(when);
    const QLocale locale(QString::fromStdString(localeName));
    return dayMonthYear(local.date()) + " · " +
           westernDigits(locale.toString(local.time(), QLocale::ShortFormat)).toStdString();
}

}  // namespace app
