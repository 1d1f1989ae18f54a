/*
 * Creates the app's long-lived objects, connects them and registers the views under their route
 * names. The constructor works in order of need: settings and provider first, then the area
 * objects, the root with its messenger and texts, the tunnel objects that use those, and the views
 * last. Links between the parts are mostly small callbacks over guarded pointers, which give a
 * harmless default once their target is gone. Afterwards show() puts the root on screen, and the
 * heavier views are compiled only when it has drawn. The destructor takes the view down before the
 * objects its pages use.
 */
#include "app/entry/app_composition.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QDesktopServices>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <initializer_list>

#include "app/api/membership/membership_cache.h"
#include "app/api/provider/api_provider.h"
#include "app/api/root_client.h"
#include "app/api/route_mode_sync.h"
#include "app/api/service/api_service.h"
#include "app/entry/account_wiring.h"
#include "app/entry/sheet_openers.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/account/devices/device_operations.h"
#include "app/screens/account/user/account_context.h"
#include "app/screens/account/user/account_removal.h"
#include "app/screens/dashboard/nodes/provider_node_account.h"
#include "app/screens/dashboard/page/dashboard_context.h"
#include "app/screens/landing/landing_context.h"
#include "app/screens/landing/landing_hero_provider.h"
#include "app/screens/landing/landing_services.h"
#include "app/screens/shop/plan_presentation.h"
#include "app/screens/shop/shop_context.h"
#include "app/screens/shop/shop_operations.h"
#include "app/screens/support/support_cache.h"
#include "app/screens/support/support_context.h"
#include "app/screens/support/support_unread_indicator.h"
#include "app/screens/wallet/page/wallet_context.h"
#include "app/screens/wallet/wallet_data.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "app/vpn/config/tunnel_config_service.h"
#include "app/vpn/selection/node_catalogue_source.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "app/vpn/watchers/node_selection_attach.h"
#include "platform/prefs/store_recovery.h"
#include "platform/toolkit/engine.h"

// The modules of the views registered below.
Q_IMPORT_QML_PLUGIN(Kestrune_LandingPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Dashboard_NodesPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Dashboard_PagePlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_ShopPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Account_LoginPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Account_RegisterPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Account_LegalPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Wallet_RatingPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Wallet_SharePlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Account_UserPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Account_DevicesPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Account_ProfilePlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_WalletPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_ReferralPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_Shop_CheckoutPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_SupportPlugin)

namespace app {

namespace {

// A view that moves to another QML module needs its path changed here and, when that module is
// linked statically, its plugin import above.
constexpr const char* kLandingView = "qrc:/qt/qml/Kestrune/Landing/LandingPage.qml";
constexpr const char* kDashboardView = "qrc:/qt/qml/Kestrune/Dashboard/Page/DashboardPage.qml";
constexpr const char* kShellView = "qrc:/qt/qml/Kestrune/Dashboard/Page/AppShell.qml";
constexpr const char* kOrderView = "qrc:/qt/qml/Kestrune/Shop/OrderHistoryPage.qml";
constexpr const char* kDevicesView = "qrc:/qt/qml/Kestrune/Account/Devices/DevicesPage.qml";
constexpr const char* kProfileView = "qrc:/qt/qml/Kestrune/Account/Profile/ProfilePage.qml";
constexpr const char* kAccountView = "qrc:/qt/qml/Kestrune/Account/User/AccountPage.qml";
constexpr const char* kWalletView = "qrc:/qt/qml/Kestrune/Wallet/WalletPage.qml";
constexpr const char* kReferralView = "qrc:/qt/qml/Kestrune/Referral/ReferralPage.qml";
constexpr const char* kShopView = "qrc:/qt/qml/Kestrune/Shop/ShopPage.qml";
constexpr const char* kSupportView = "qrc:/qt/qml/Kestrune/Support/SupportPage.qml";
constexpr const char* kNoticesView = "qrc:/qt/qml/Kestrune/Support/NoticesPage.qml";
// Not a route: the dashboard header shows it in its bell's place.
constexpr const char* kNoticeBellView = "qrc:/qt/qml/Kestrune/Support/NoticeBell.qml";

// Node selection reads the quota's country restriction from the provider.
class ProviderCatalogue final : public NodeCatalogueSource {
public:
    explicit ProviderCatalogue(ApiProvider* api) : api_(api) {}
    bool isCountryRestricted(const std::string& country) const override {
        // Once the provider is gone, no country counts as restricted.
        return api_ && api_->isCountryRestricted(QString::fromStdString(country));
    }

private:
    QPointer<ApiProvider> api_;
};

QCoro::Task<void> signOutHere(QPointer<ApiProvider> api) {
    if (api) co_await api->logout(true);
}

// The checkout's balance tile reads the wallet's balance as loaded just before.
QCoro::Task<void> loadWalletOf(QPointer<WalletData> wallet) {
    if (wallet) co_await wallet->loadWallet();
}

// Joins the service's start-up sequence and ends when that does; without a service it ends at
// once.
QCoro::Task<void> startupOf(QPointer<ApiService> service) {
    if (!service) co_return;
    // The shared handle is a local of this coroutine, so it stays alive until the await is over.
    base::Shared<void> run = service->runStartupSequence();
    co_await run;
}

// How long the note that the settings were reset stays up: a sentence, not a word.
constexpr base::Millis kStoreResetNoteDuration{6000};

// The preference store was damaged and started anew: the user hears it once, in
// the catalogue in force (which may still be loading when the root first shows).
void tellStoreReset(LocalizationScope* scope, OstrelMessenger* messenger) {
    // Returns whether the note was shown, which tells the code below if it still has to wait for
    // the texts.
    auto tell = [scope = QPointer<LocalizationScope>(scope),
                 messenger = QPointer<OstrelMessenger>(messenger)] {
        if (!scope || !messenger || !scope->localizations()) return false;
        messenger->showWarning(std::string(scope->localizations()->settingsReset()), kStoreResetNoteDuration);
        return true;
    };
    if (!scope || tell()) return;
    // Waits for a single change of the localizations, so a later change of language does not bring
    // the note up again. With the messenger as context object the connection ends when the
    // messenger is destroyed.
    QObject::connect(scope, &LocalizationScope::localizationsChanged, messenger, tell,
                     Qt::SingleShotConnection);
}

// The engine's type cache keeps what they compile; a later synchronous load of
// the same view waits for it instead of starting again.
void preloadViews(QQmlEngine& engine, std::initializer_list<QUrl> views) {
    // Each component is a child of the engine and stays until the engine goes. The load runs in
    // the background, so this returns before the views are compiled.
    for (const QUrl& view : views) new QQmlComponent(&engine, view, QQmlComponent::Asynchronous, &engine);
}

}  // namespace

// The order of the steps matters, because later objects take earlier ones as plain arguments. The
// engine must not be null. Most objects are children of this one, while the catalogue and the node
// account are held by unique_ptr and so are destroyed before the children.
AppComposition::AppComposition(platform::toolkit::Engine* engine, AppCompositionOptions options,
                               QObject* parent)
    : QObject(parent), settings_(new SettingsStore(options.openStore, this)) {
    // The request core sends the route mode from the store's load on.
    followRouteMode(*settings_);
    api_ = new ApiProvider(&ApiService::instance(), this);
    // The area objects take the provider and the settings, and their caches are needed from here
    // on: by the root's prompt, the configuration service, the support mark and node selection.
    areas_ = makeAreaObjects(ApiService::instance(), api_, settings_, options.openStore, this);

    AppRootOptions rootOptions;
    rootOptions.settings = settings_;
    rootOptions.systemLocales = options.systemLocales;
    // Asked on each call, so the root sees the session as it is at that moment; without a provider
    // nobody is signed in.
    rootOptions.signedIn = [api = QPointer<ApiProvider>(api_)] { return api && api->hasSession(); };
    rootOptions.promptSession.signOutLocally = [api = QPointer<ApiProvider>(api_)] {
        return signOutHere(api);
    };
    // Answers from the cache object alone, without a request; a cache that is gone means no stored
    // configuration.
    rootOptions.promptSession.hasStoredConfig = [cache =
                                                     QPointer<TunnelConfigCache>(areas_.tunnelConfigCache)] {
        return cache && cache->hasEncodedConfig();
    };
    root_ = new AppRoot(engine, std::move(rootOptions), this);

    OstrelChannel* channel = &OstrelChannel::start(engine->appMessenger());
    // Takes the root's texts and messenger, so the root has to exist before it.
    ostrel_ = new OstrelProvider(channel, root_->localizations(), root_->messenger(), this);

    // The configuration service gets its token, the start-up run and the write to the user record
    // as callbacks, so it need not know the service or the provider.
    TunnelConfigService::Bindings bindings;
    bindings.sessionToken = [service = QPointer<ApiService>(&ApiService::instance())] {
        // An empty optional stands for no token, which is also the answer when the service is
        // gone.
        return service ? service->sessionToken() : std::optional<std::string>();
    };
    bindings.startupSequence = [service = QPointer<ApiService>(&ApiService::instance())] {
        return startupOf(service);
    };
    bindings.putInUserRecord = [api = QPointer<ApiProvider>(api_)](const std::string& text) {
        if (api) api->putConfigInUserRecord(text);
    };
    configs_ = new TunnelConfigService(std::move(bindings), this);
    // The cache and the tunnel provider are attached before the service is handed to the
    // ApiProvider, so the provider receives it fully connected.
    configs_->attachCache(areas_.tunnelConfigCache);
    configs_->attachOstrel(ostrel_);
    api_->attachSettings(settings_);
    api_->attachTunnelConfig(configs_);
    // A changed configuration is passed on as a change of the provider, so whoever listens to the
    // provider alone still hears of it.
    connect(configs_, &TunnelConfigService::changed, api_, &ApiProvider::notifyListeners);

    // The logout forgets this device on the backend first, and keeps the session when it is refused.
    devices_ = new DeviceOperations(&ApiService::instance(), api_, areas_.account, this);
    removal_ = new AccountRemoval(&ApiService::instance(), api_, this);
    // The removal object supplies the session step of the provider's logout, so it has to be made
    // first.
    api_->setLogoutSession(removal_->logoutSessionHook());

    wireSession();
    supportUnread_ = new SupportUnreadIndicator(areas_.supportCache, this);

    // Node selection probes in the background and reorders the configuration at connect.
    catalogue_ = std::make_unique<ProviderCatalogue>(api_);
    // The catalogue goes in as a plain pointer and remains owned here, so node selection must not
    // use it after this object is gone.
    attachNodeSelection(catalogue_.get(), areas_.tunnelConfigCache, areas_.membershipCache,
                        hostStatusOf(channel), ostrel_);
    startConnectionWatcher(ostrel_);

    // Comes late because the views take nearly everything made above. It also moves parts out of
    // the options, so they must not be read for those afterwards.
    registerViews(options);
    QQmlEngine& qml = engine->qmlEngine();
    // The QML engine takes ownership of an image provider. The test keeps one that is already
    // registered under this name instead of replacing it while views may be using it.
    if (!qml.imageProvider(QString::fromLatin1(kLandingImageProvider)))
        qml.addImageProvider(QString::fromLatin1(kLandingImageProvider), new LandingHeroProvider);
}

// The body runs before the members are destroyed, and the QObject base deletes the children only
// after those. Deleting the root item here therefore puts it ahead of the catalogue, the node
// account and the contexts.
AppComposition::~AppComposition() {
    // The view's pages hold the node account and the catalogue by plain pointer,
    // and their work still under way (a latency test's server load) reaches them
    // once it resumes: the view this composition showed goes before them.
    if (root_) delete root_->rootItem();
}

// The client is a process-wide instance and can outlive this object, so the callback tests its
// pointer to the root before it asks for the prompt.
void AppComposition::wireSession() {
    // A call refused for want of a valid session asks for the sign-in-again prompt.
    RootClient::instance().setOnUnauthorized([root = root_] {
        if (root) root->requestAuthRequiredPrompt();
    });
}

// Makes a context for each area and registers its views, several of which may share one context.
// The order inside counts: the speed rating opener and the shop operations must exist before
// registerAccountViews, and the shop operations also before registerWalletViews, since both read
// those members.
void AppComposition::registerViews(AppCompositionOptions& options) {
    std::shared_ptr<LandingServices> landing = makeApiLandingServices(api_, ostrel_, areas_.shop);
    // The caller may wrap the services or put others in their place; the landing context sees only
    // what the wrapper returns.
    if (options.wrapLandingServices) landing = options.wrapLandingServices(std::move(landing));
    landing_ = new LandingContext(std::move(landing), settings_, areas_.membershipCache, root_->router(),
                                  root_->localizations(), this);
    root_->registerView("landing", QUrl(QString::fromLatin1(kLandingView)), landing_);

    nodeAccount_ = std::make_unique<ProviderNodeAccount>(api_);
    DashboardServices services;
    services.ostrel = ostrel_;
    services.settings = settings_;
    services.membership = areas_.membershipCache;
    services.tunnelConfig = areas_.tunnelConfigCache;
    // One object fills both roles. It is owned by this composition and passed as a plain pointer,
    // so it has to outlive the dashboard's pages.
    services.account = nodeAccount_.get();
    services.nodeAccount = nodeAccount_.get();
    services.router = root_->router();
    services.messenger = root_->messenger();
    services.l10n = root_->localizations();
    // The navigator is looked up when a dialog opens and not stored, so the callback holds no
    // pointer to an item that may be gone by then.
    services.dialogHost = [root = root_]() -> QQuickItem* { return root ? root->navigator() : nullptr; };
    services.reorder = nodeSelectionReorder();
    // Moved out, so the options no longer hold the prober after this line.
    services.serverProber = std::move(options.serverProber);
    dashboard_ = new DashboardContext(std::move(services), api_, this);
    root_->registerView("dashboard", QUrl(QString::fromLatin1(kDashboardView)), dashboard_);
    // The shell gets the same context as the dashboard page, so both show the same state.
    root_->registerShell(QUrl(QString::fromLatin1(kShellView)), dashboard_);
    speedRating_ = makeSpeedRatingOpener(root_, api_, this);
    shop_ = new ShopOperations(areas_.shop, api_, this);
    // Needs the shop operations from the line before, and its result is handed to the shop context
    // below.
    shareBonus_ = makeShareBonusOpener(root_, api_, areas_.wallet, shop_, this);
    registerAccountViews();
    shopContext_ = new ShopContext(shop_, root_->router(), root_->messenger(), root_->localizations(), this);
    shopContext_->setCheckoutOpener(sheetCheckoutOpener(api_, root_->localizations()));
    shopContext_->setShareBonusOpener(shareBonus_);
    // The shop context gets a callback instead of the wallet itself; when the wallet is gone, the
    // task finishes without loading.
    shopContext_->setWalletLoad(
        [wallet = QPointer<WalletData>(areas_.wallet)] { return loadWalletOf(wallet); });
    root_->registerView("order", QUrl(QString::fromLatin1(kOrderView)), shopContext_);
    root_->registerView("shop", QUrl(QString::fromLatin1(kShopView)), shopContext_);
    supportContext_ = new SupportContext(api_, areas_.support, root_->router(), root_->messenger(),
                                         root_->localizations(), this);
    root_->registerView("support", QUrl(QString::fromLatin1(kSupportView)), supportContext_);
    root_->registerView("notices", QUrl(QString::fromLatin1(kNoticesView)), supportContext_);
    root_->registerView("notice-bell", QUrl(QString::fromLatin1(kNoticeBellView)), supportContext_);
    registerWalletViews();
}

// Relies on the shop operations made in registerViews: plans and bonuses are fetched from them on
// each call and not copied, so the wallet sees lists that were loaded later.
void AppComposition::registerWalletViews() {
    walletContext_ = new WalletContext(areas_.wallet, api_, root_->router(), root_->messenger(),
                                       root_->localizations(), this);
    // Purchases are titled with the shop's plan names.
    PlanList plans = [shop = QPointer<ShopOperations>(shop_)]() {
        return shop ? shop->plans() : base::Json::array();
    };
    PlanNamer namer = [l10n = QPointer<LocalizationScope>(root_->localizations())](const std::string& name) {
        const AppLocalizations* texts = l10n ? l10n->localizations() : nullptr;
        // Until the texts are loaded, the plan's raw name is shown. The texts are looked up on
        // each call, so a change of language reaches the titles too.
        return texts ? getProductName(*texts, name) : name;
    };
    walletContext_->setPlans(std::move(plans), std::move(namer));
    walletContext_->setBonuses(
        [shop = QPointer<ShopOperations>(shop_)] { return shop ? shop->bonuses() : base::Json::array(); });
    root_->registerView("wallet", QUrl(QString::fromLatin1(kWalletView)), walletContext_);
    root_->registerView("referral", QUrl(QString::fromLatin1(kReferralView)), walletContext_);
}

// Collects the services of the account pages and also registers the sign-in and registration
// pages. It reads the devices, removal, support mark, speed rating and shop members, all of which
// must be set before the call.
void AppComposition::registerAccountViews() {
    AccountServices services;
    services.api = api_;
    services.data = areas_.account;
    services.settings = settings_;
    services.devices = devices_;
    services.removal = removal_;
    services.router = root_->router();
    services.messenger = root_->messenger();
    services.l10n = root_->localizations();
    services.dialogHost = [root = root_]() -> QQuickItem* { return root ? root->navigator() : nullptr; };
    // A launcher that reports failure without raising is not acted on.
    services.openUrl = [](const std::string& url) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    };
    // Without the support mark's object the profile shows no unread reply.
    services.hasUnreadSupportReply = [unread = QPointer<SupportUnread>(supportUnread_)] {
        return unread && unread->hasUnreadSupportReply();
    };
    services.saveSupportTickets = [cache = QPointer<SupportCache>(areas_.supportCache)](base::Json tickets) {
        // The result of the write is dropped on purpose, as the cast shows: a failed cache write
        // is not reported to the page.
        if (cache) (void)cache->setCachedSupportTickets(std::move(tickets));
    };
    services.openSpeedRating = speedRating_;
    services.showLegalDocument = makeLegalDocumentOpener(root_);
    account_ = new AccountContext(std::move(services), this);
    AccountFormsParts forms;
    forms.root = root_;
    forms.api = api_;
    forms.tunnel = ostrel_;
    forms.settings = settings_;
    forms.shop = areas_.shop;
    forms.shopOperations = shop_;
    // The returned context is not kept, because it is a child of this object and the root already
    // has it for both routes.
    registerAccountForms(forms, this);
    root_->registerView("device", QUrl(QString::fromLatin1(kDevicesView)), account_);
    root_->registerView("profile", QUrl(QString::fromLatin1(kProfileView)), account_);
    root_->registerView("user", QUrl(QString::fromLatin1(kAccountView)), account_);
}

// Covers just the main view and the landing page. The shell and the dashboard follow in show(), so
// that they do not compete with these for the loader thread.
void AppComposition::preloadFirstViews(QQmlEngine& engine) {
    preloadViews(engine, {AppRoot::mainView(), QUrl(QString::fromLatin1(kLandingView))});
}

// Fails when the root is gone or cannot show its view, passing on the root's error text in the
// second case. Only a successful show goes on to the preloading and the reset note.
base::Result<AppRoot*> AppComposition::show() {
    if (!root_) return base::Result<AppRoot*>::failure("the app root is gone");
    base::Result<QQuickItem*> shown = root_->show();
    if (!shown) return base::Result<AppRoot*>::failure(shown.error());
    // Kept off the loader thread until then: the first frame does not need them.
    connect(
        root_, &AppRoot::drawnChanged, this,
        [engine = QPointer<QQmlEngine>(qmlEngine(shown.value()))] {
            // The engine is held by a guarded pointer, as it may be gone when the signal comes.
            // The connection fires once, so later changes do not compile the views again.
            if (engine)
                preloadViews(*engine, {QUrl(QString::fromLatin1(kShellView)),
                                       QUrl(QString::fromLatin1(kDashboardView))});
        },
        Qt::SingleShotConnection);
    // Comes after the failure returns, so the store's reset is not asked for while there is no
    // view to show the note in.
    if (platform::takeStandardStoreReset()) tellStoreReset(root_->localizations(), root_->messenger());
    return root_.data();
}

// This accessor and the three after it return null once the root is gone, so callers have to test
// the result.
AppRouter* AppComposition::router() const { return root_ ? root_->router() : nullptr; }
OstrelMessenger* AppComposition::messenger() const { return root_ ? root_->messenger() : nullptr; }
SessionExpiredPrompt* AppComposition::prompt() const { return root_ ? root_->prompt() : nullptr; }
LocalizationScope* AppComposition::localizations() const { return root_ ? root_->localizations() : nullptr; }

}  // namespace app
