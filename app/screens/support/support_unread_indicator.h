#pragma once
// SupportUnread over the support cache's tickets and last-seen map: it answers
// from the cache alone, never the backend, and tells on every change of either.
#include <QPointer>

#include "app/api/support/support_unread.h"

namespace app {

class SupportCache;

class SupportUnreadIndicator : public SupportUnread {
    Q_OBJECT

public:
    explicit SupportUnreadIndicator(SupportCache* cache, QObject* parent = nullptr);
    bool hasUnreadSupportReply() const override;

private:
    QPointer<SupportCache> cache_;
};

}  // namespace app
