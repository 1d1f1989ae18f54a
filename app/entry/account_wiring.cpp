/*
 * Builds the session object behind the sign-in and registration pages and connects it to the rest
 * of the app. The session gets its tunnel and settings, then a set of hooks through which it
 * reaches the provider and the shop without holding either directly. A context made from the
 * session and the root's router, messenger and texts is then registered for both routes. The hooks
 * keep guarded pointers, so one that runs after its target is gone does nothing or gives an empty
 * answer.
 */
#include "app/entry/account_wiring.h"

#include <QPointer>
#include <QUrl>

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/api/session/account_session.h"
#include "app/foundation/ui/app_root.h"
#include "app/screens/account/login/account_forms_context.h"
#include "app/screens/shop/shop_data.h"
#include "app/screens/shop/shop_operations.h"

namespace app {

namespace {

constexpr const char* kLoginView = "qrc:/qt/qml/Kestrune/Account/Login/LoginScreen.qml";
constexpr const char* kRegisterView = "qrc:/qt/qml/Kestrune/Account/Register/RegisterScreen.qml";

// Only the first document is read. A missing or empty list, a first entry that is no object, or a
// key without a string gives no text.
std::optional<std::string> textOfFirst(const std::optional<base::Json>& documents, const std::string& key) {
    if (!documents || !documents->is_array() || documents->empty()) return std::nullopt;
    const base::Json& first = (*documents)[0];
    auto it = first.is_object() ? first.find(key) : first.end();
    if (!first.is_object() || it == first.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// An empty array counts as nothing cached, so legalTextOf asks for a load again.
bool hasDocuments(const std::optional<base::Json>& documents) {
    return documents && documents->is_array() && !documents->empty();
}

// The cached documents; when there are none, loaded first.
QCoro::Task<std::optional<std::string>> legalTextOf(QPointer<ShopData> shop, std::string key) {
    std::optional<base::Json> documents = shop ? shop->cachedLegalDocuments() : std::nullopt;
    if (!hasDocuments(documents) && shop) {
        co_await shop->loadLegalDocuments(false);
        // The shop may have been destroyed during the load, so the pointer is tested again before
        // its cache is read.
        documents = shop ? shop->cachedLegalDocuments() : std::nullopt;
    }
    co_return textOfFirst(documents, key);
}

// The hooks are plain lambdas that call coroutines such as this one. The guarded pointer is a
// parameter and so copied into the coroutine's frame, where it does not depend on the lambda's
// captures during an await.
QCoro::Task<void> refreshMembershipOf(QPointer<ApiProvider> api) {
    if (api) co_await api->refreshMembership();
}

QCoro::Task<void> applyMemberDataOf(QPointer<ApiProvider> api, base::Json data) {
    if (api) api->applyMemberData(data);
    co_return;
}

QCoro::Task<void> loadBonusesOf(QPointer<ShopData> shop) {
    if (shop) co_await shop->refreshBonusList();
}

QCoro::Task<void> loadShopDataOf(QPointer<ShopData> shop) {
    if (shop) co_await shop->loadShopData();
}

QCoro::Task<bool> claimBonusOf(QPointer<ShopOperations> shop, std::string name) {
    if (!shop) co_return false;
    const bool claimed = co_await shop->claimBonus(std::move(name));
    co_return claimed;
}

}  // namespace

// The root must not be null, as it is used without a test; the provider may be.
AccountFormsContext* registerAccountForms(const AccountFormsParts& in, QObject* owner) {
    auto* session = new AccountSession(&ApiService::instance(), owner);
    session->setTunnel(in.tunnel);
    session->setSettingsStore(in.settings);
    AccountHooks hooks;
    QPointer<ApiProvider> provider(in.api);
    QPointer<ShopData> shop(in.shop);
    QPointer<ShopOperations> shopOperations(in.shopOperations);
    hooks.refreshMembership = [provider] { return refreshMembershipOf(provider); };
    hooks.applyMemberData = [provider](base::Json data) {
        return applyMemberDataOf(provider, std::move(data));
    };
    hooks.loadBonuses = [shop] { return loadBonusesOf(shop); };
    hooks.setBonusList = [shop, provider](base::Json bonuses) {
        if (!shop) return;
        // The list and the loading flag are both set before the notification, so a listener that
        // reads them finds the new list no longer marked as loading.
        shop->state().bonuses = std::move(bonuses);
        shop->state().bonusesLoading = false;
        if (provider) provider->notifyListeners();
    };
    hooks.resetProviderData = [provider] {
        if (provider) provider->resetProviderData();
    };
    hooks.clearUserCaches = [provider] {
        // Without a provider there is no cache to clear, but the hook still has to return a
        // PrefWrite.
        return provider ? provider->clearUserCaches() : platform::PrefWrite(std::monostate{});
    };
    hooks.loadShopData = [shop] { return loadShopDataOf(shop); };
    hooks.claimBonus = [shopOperations](std::string name) {
        return claimBonusOf(shopOperations, std::move(name));
    };
    session->setHooks(std::move(hooks));
    // The provider's listeners see what a sign-in or sign-up changed.
    if (in.api) QObject::connect(session, &AccountSession::changed, in.api, &ApiProvider::notifyListeners);

    AccountFormsContext::Parts parts;
    parts.session = session;
    parts.api = in.api;
    parts.router = in.root->router();
    parts.messenger = in.root->messenger();
    parts.l10n = in.root->localizations();
    parts.legalText = [shop](std::string key) { return legalTextOf(shop, std::move(key)); };
    // Read on each call, so the page gets the list as it stands then, including one that
    // setBonusList put there.
    parts.bonusList = [shop] { return shop ? shop->state().bonuses : base::Json::array(); };
    auto* context = new AccountFormsContext(std::move(parts), owner);
    in.root->registerView("login", QUrl(QString::fromLatin1(kLoginView)), context);
    in.root->registerView("register", QUrl(QString::fromLatin1(kRegisterView)), context);
    return context;
}

}  // namespace app
