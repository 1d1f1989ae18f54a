#include "app/screens/support/support_unread_indicator.h"

#include "app/foundation/settings_store.h"
#include "app/screens/support/ticket_unread.h"

namespace app {

SupportUnreadIndicator::SupportUnreadIndicator(SettingsStore* settings, QObject* parent)
    : SupportUnread(parent), settings_(settings) {
    if (settings_) connect(settings_, &SettingsStore::changed, this, &SupportUnread::changed);
}

bool SupportUnreadIndicator::hasUnreadSupportReply() const { return app::hasUnreadSupportReply(settings_.data()); }

}  // namespace app
