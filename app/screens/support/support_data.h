#pragma once
// Support's data: the notices and the support cache (tickets and when each was
// last seen). A sign-out empties the notices. The app entry makes one for the
// process; the support and notice screens extend it with their loads.
#include <QObject>
#include <QPointer>

#include "app/api/provider/provider_areas.h"
#include "app/screens/support/support_cache.h"
#include "app/screens/support/support_state.h"

namespace app {

class ApiProvider;

class SupportData : public QObject, public UserData {
    Q_OBJECT
public:
    SupportData(ApiProvider* api, SupportCache* cache, QObject* parent = nullptr);

    const NoticeState& notices() const { return notices_; }
    NoticeState& notices() { return notices_; }
    SupportCache* cache() const { return cache_.data(); }
    ApiProvider* api() const;

    // Does not notify.
    void resetUserData() override { notices_ = NoticeState{}; }

private:
    QPointer<ApiProvider> api_;
    QPointer<SupportCache> cache_;
    NoticeState notices_;
};

}  // namespace app
