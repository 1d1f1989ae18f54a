#pragma once
// The account's data: the devices the session publishes, announced through the
// API provider, the notifier the screens observe. A sign-out empties it. The
// app entry makes one for the process; the account screens extend it with their
// operations.
#include <QObject>
#include <QPointer>

#include "app/api/provider/provider_areas.h"
#include "app/screens/account/account_state.h"

namespace app {

class ApiProvider;
class ApiService;

class AccountData : public QObject, public UserData {
    Q_OBJECT
public:
    AccountData(ApiService& service, ApiProvider* api, QObject* parent = nullptr);

    const AccountState& state() const { return state_; }
    AccountState& state() { return state_; }

    // Does not notify.
    void resetUserData() override { state_ = AccountState{}; }

private:
    QPointer<ApiProvider> api_;
    AccountState state_;
};

}  // namespace app
