#pragma once
// Ending a session here: the logout, which first asks the backend to forget this
// device, and account deletion, by a mailed code (e-mail accounts) or by the
// password alone (username accounts). A deletion ends with a local logout, never
// a device removal. After either, the session is gone from memory and storage,
// the provider holds nothing of the user and the user caches are cleared.
//
//   app::AccountRemoval removal(&app::ApiService::instance(), api);
//   api->setLogoutSession(removal.logoutSessionHook());
//   base::Json sent = co_await removal.requestAccountDeletionCode("secret");
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "base/json.h"

namespace app {

class ApiService;

// ---- the ApiService half: {code, message, data}, never failing ----

// Unless `localOnly`, DELETE /device/{serial} of this device first: an answer
// other than 0 or 401 keeps the whole session and is answered as it came.
QCoro::Task<base::Json> logoutSession(QPointer<ApiService> service, bool localOnly);
QCoro::Task<base::Json> sendAccountDeletionCode(QPointer<ApiService> service, base::Json deviceInfo,
                                                std::string email, std::string password);
QCoro::Task<base::Json> deleteAccountByCode(QPointer<ApiService> service, base::Json deviceInfo,
                                            std::string email, std::string password, std::string code);
QCoro::Task<base::Json> deleteAccountByUsername(QPointer<ApiService> service, base::Json deviceInfo,
                                                std::string username, std::string password);

// ---- the ApiProvider half, with the provider's busy flag and error text ----

class AccountRemoval : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kUsernameOneStepText =
        "This account was registered with a username and is deleted in one step";

    AccountRemoval(ApiService* service, ApiProvider* api, QObject* parent = nullptr);

    // What the provider's logout runs (ApiProvider::setLogoutSession).
    ApiProvider::LogoutSession logoutSessionHook() const;

    // {"success": bool, "message": text or null}.
    QCoro::Task<base::Json> requestAccountDeletionCode(std::string password);
    // True when the account is gone; false with the provider's error text set.
    QCoro::Task<bool> deleteAccountWithCode(std::string password, std::string code);
    QCoro::Task<bool> deleteUsernameAccount(std::string password);

private:
    base::Json deviceInfo() const;
    void fail(const std::string& text);
    // The request under the provider's busy flag.
    QCoro::Task<CallResult<base::Json>> runBusy(std::function<QCoro::Task<base::Json>()> action);
    // A deletion request, then the provider reset on success or its error text on failure.
    QCoro::Task<bool> runDeletion(std::function<QCoro::Task<base::Json>()> action);
    QCoro::Task<bool> finishDeletion(base::Json answer);

    QPointer<ApiService> service_;
    QPointer<ApiProvider> api_;
};

}  // namespace app
