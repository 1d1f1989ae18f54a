#include "app/screens/support/notice_meta_text.h"

#include <QDateTime>
#include <QLocale>

namespace app {

std::string noticeMetaText(const Notice& notice, const std::string& localeName) {
    const QLocale locale(QString::fromStdString(localeName));
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(notice.createdAt.instant().epochMs(), Qt::LocalTime);
    return (locale.toString(local.date(), QLocale::ShortFormat) + QStringLiteral(" · ") +
            locale.toString(local.time(), QLocale::ShortFormat))
        .toStdString();
}

}  // namespace app
