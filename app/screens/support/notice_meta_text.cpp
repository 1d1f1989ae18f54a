#include "app/screens/support/notice_meta_text.h"

#include "app/foundation/date_text.h"

namespace app {

std::string noticeMetaText(const Notice& notice, const std::string& localeName) {
    return dateTimeText(notice.createdAt.instant(), localeName);
}

}  // namespace app
