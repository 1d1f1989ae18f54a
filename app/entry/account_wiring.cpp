#include "app/entry/account_wiring.h"

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/api/session/account_session.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/screens/account/login/account_forms_context.h"

#include <QPointer>
#include <QUrl>

namespace app {

namespace {

constexpr const char* kLoginView = "qrc:/qt/qml/Kestrune/Account/Login/LoginScreen.qml";
constexpr const char* kRegisterView = "qrc:/qt/qml/Kestrune/Account/Register/RegisterScreen.qml";

std::optional<std::string> textOfFirst(const std::optional<base::Json>& documents, const std::string& key) {
    if (!documents || !documents->is_array() || documents->empty()) return std::nullopt;
    const base::Json& first = (*documents)[0];
    auto it = first.is_object() ? first.find(key) : first.end();
    if (!first.is_object() || it == first.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool hasDocuments(const std::optional<base::Json>& documents) {
    return documents && documents->is_array() && !documents->empty();
}

// The cached documents; when there are none, loaded first.
QCoro::Task<std::optional<std::string>> legalTextOf(QPointer<SettingsStore> settings, QPointer<ApiProvider> api,
                                                     std::string key) {
    std::optional<base::Json> documents = settings ? settings->readCachedLegalDocuments() : std::nullopt;
    if (!hasDocuments(documents) && api) {
        co_await api->loadLegalDocuments(false);
        documents = settings ? settings->readCachedLegalDocuments() : std::nullopt;
    }
    co_return textOfFirst(documents, key);
}

QCoro::Task<void> refreshMembershipOf(QPointer<ApiProvider> api) {
    if (api) co_await api->refreshMembership();
}

QCoro::Task<void> applyMemberDataOf(QPointer<ApiProvider> api, base::Json data) {
    if (api) api->applyMemberData(data);
    co_return;
}

QCoro::Task<void> loadBonusesOf(QPointer<ApiProvider> api) {
    if (api) co_await api->refreshBonusList();
}

}  // namespace

AccountFormsContext* registerAccountForms(AppRoot* root, ApiProvider* api, SessionTunnel* tunnel,
                                          SettingsStore* settings, QObject* owner) {
    auto* session = new AccountSession(&ApiService::instance(), owner);
    session->setTunnel(tunnel);
    session->setSettingsStore(settings);
    AccountHooks hooks;
    QPointer<ApiProvider> provider(api);
    hooks.refreshMembership = [provider] { return refreshMembershipOf(provider); };
    hooks.applyMemberData = [provider](base::Json data) { return applyMemberDataOf(provider, std::move(data)); };
    hooks.loadBonuses = [provider] { return loadBonusesOf(provider); };
    hooks.setBonusList = [provider](base::Json bonuses) {
        if (!provider) return;
        provider->fields().bonuses = std::move(bonuses);
        provider->fields().bonusesLoading = false;
    };
    hooks.resetProviderData = [provider] {
        if (provider) provider->resetProviderData();
    };
    session->setHooks(std::move(hooks));
    // The provider's listeners see what a sign-in or sign-up changed.
    if (api) QObject::connect(session, &AccountSession::changed, api, &ApiProvider::notifyListeners);

    AccountFormsContext::Parts parts;
    parts.session = session;
    parts.api = api;
    parts.router = root->router();
    parts.messenger = root->messenger();
    parts.l10n = root->localizations();
    parts.legalText = [settings = QPointer<SettingsStore>(settings), provider](std::string key) {
        return legalTextOf(settings, provider, std::move(key));
    };
    auto* context = new AccountFormsContext(std::move(parts), owner);
    root->registerView("login", QUrl(QString::fromLatin1(kLoginView)), context);
    root->registerView("register", QUrl(QString::fromLatin1(kRegisterView)), context);
    return context;
}

}  // namespace app
