#pragma once
// SupportUnread over the settings' ticket cache and last-seen map: it answers
// from the cache alone, never the backend, and tells on every change of either.
#include "app/api/support/support_unread.h"

#include <QPointer>

namespace app {

class SettingsStore;

class SupportUnreadIndicator : public SupportUnread {
    Q_OBJECT

public:
    explicit SupportUnreadIndicator(SettingsStore* settings, QObject* parent = nullptr);
    bool hasUnreadSupportReply() const override;

private:
    QPointer<SettingsStore> settings_;
};

}  // namespace app
