#include "app/screens/support/support_unread_indicator.h"

#include "app/screens/support/support_cache.h"
#include "app/screens/support/ticket_unread.h"

namespace app {

SupportUnreadIndicator::SupportUnreadIndicator(SupportCache* cache, QObject* parent)
    : SupportUnread(parent), cache_(cache) {
    if (cache_) connect(cache_, &SupportCache::changed, this, &SupportUnread::changed);
}

bool SupportUnreadIndicator::hasUnreadSupportReply() const {
    return app::hasUnreadSupportReply(cache_.data());
}

}  // namespace app
