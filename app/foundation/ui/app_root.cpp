#include "app/foundation/ui/app_root.h"

#include "app/foundation/auth_required.h"
#include "app/foundation/settings_store.h"
#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/kit/kit_theme.h"
#include "app/foundation/kit/icon_registry.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/foundation/ui/provider_lookup.h"
#include "app/foundation/ui/responsive_metrics.h"
#include "app/foundation/ui/router_app.h"
#include "app/foundation/ui/session_expired_prompt.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "base/log.h"
#include "platform/toolkit/engine.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kestrune_UiPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_KitPlugin)

namespace app {

namespace {

std::vector<std::string> platformLocales() {
    std::vector<std::string> ids;
    for (const QString& id : QLocale::system().uiLanguages()) ids.push_back(id.toStdString());
    return ids;
}

bool platformIsDark() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

}  // namespace

AppRoot::AppRoot(platform::toolkit::Engine* engine, AppRootOptions options, QObject* parent)
    : QObject(parent),
      engine_(engine),
      options_(std::move(options)),
      channel_(&OstrelChannel::start(engine->appMessenger())),
      providers_(new ProviderScope(this)),
      routerApp_(new RouterApp(&engine->appMessenger(),
                               options_.systemLocales.empty() ? platformLocales() : options_.systemLocales, this)),
      router_(new AppRouter(this)),
      messenger_(new OstrelMessenger(this)),
      prompt_(new SessionExpiredPrompt(this)) {
    // The three notifiers, in this order; each is made when first read.
    providers_->provide(ProviderKind::settingsStore,
                        [open = options_.openStore](ProviderScope&) { return new SettingsStore(open); });
    providers_->provide(ProviderKind::ostrelProvider,
                        [channel = channel_](ProviderScope&) { return new OstrelProvider(channel); });
    providers_->provide(ProviderKind::apiProvider, [create = options_.createApiProvider](ProviderScope& tree) -> QObject* {
        if (create) return create(tree);
        auto* api = new ApiProvider();
        api->attachSettings(qobject_cast<SettingsStore*>(tree.read(ProviderKind::settingsStore)));
        api->attachOstrel(qobject_cast<OstrelProvider*>(tree.read(ProviderKind::ostrelProvider)));
        return api;
    });
    prompt_->setRouter(router_);
    connect(routerApp_, &RouterApp::localizationsChanged, this, &AppRoot::localizationsChanged);
}

AppRoot::~AppRoot() {
    if (appRouter() == router_) setAppRouter(nullptr);
}

SettingsStore* AppRoot::settingsStore() const {
    return qobject_cast<SettingsStore*>(providers_->read(ProviderKind::settingsStore));
}

OstrelProvider* AppRoot::ostrelProvider() const {
    return qobject_cast<OstrelProvider*>(providers_->read(ProviderKind::ostrelProvider));
}

ApiProvider* AppRoot::apiProvider() const {
    return qobject_cast<ApiProvider*>(providers_->read(ProviderKind::apiProvider));
}

void AppRoot::requestAuthRequiredPrompt() { prompt_->requestAuthRequiredPrompt(); }

QObject* AppRoot::routerObject() const { return router_; }
QObject* AppRoot::messengerObject() const { return messenger_; }
QObject* AppRoot::promptObject() const { return prompt_; }
QObject* AppRoot::themeObject() const { return routerApp_->theme(); }
QObject* AppRoot::l10nObject() const { return routerApp_->localizationScope(); }

void AppRoot::attach(QQuickItem* rootItem) {
    rootItem_ = rootItem;
    navigator_ = rootItem->findChild<QQuickItem*>(QStringLiteral("root-navigator"));
    if (!navigator_) navigator_ = rootItem;
    // Lookups from any page walk up to the root item and find these among its children.
    setParent(rootItem);
    providers_->setParent(rootItem);
    messenger_->setParent(rootItem);
    routerApp_->attach(rootItem);

    router_->setContext(navigator_.data());
    prompt_->setNavigator(navigator_.data());
    setAppRouter(router_);
    setRootNavigatorContext(navigator_.data());
    setRootMessenger(messenger_);
    setAuthRequiredHandler(this, [this] { requestAuthRequiredPrompt(); });
    installErrorToastHandler();

    connect(rootItem, &QQuickItem::widthChanged, this, &AppRoot::measure);
    connect(rootItem, &QQuickItem::heightChanged, this, &AppRoot::measure);
    measure();

    // The router app follows every change of the settings (theme mode, app language).
    SettingsStore* settings = settingsStore();
    connect(settings, &SettingsStore::changed, this, &AppRoot::buildRouterApp);
    connect(settings, &SettingsStore::loadCompleted, this, &AppRoot::buildRouterApp);
    buildRouterApp();
}

void AppRoot::buildRouterApp() {
    const SettingsStore* settings = settingsStore();
    RouterAppSettings input;
    if (settings && settings->locale()) input.appLanguage = localeTagOf(*settings->locale());
    input.dark = settings ? settings->isDarkMode(platformIsDark()) : true;
    routerApp_->build(input);
}

void AppRoot::measure() {
    if (!rootItem_ || rootItem_->width() <= 0 || rootItem_->height() <= 0) return;
    initResponsiveMetrics(MetricsInput(rootItem_->width(), rootItem_->height()));
}

base::Result<AppRoot*> createAppRoot(platform::toolkit::Engine* engine, AppRootOptions options) {
    if (!loadIconFonts()) base::logError("AppRoot", "icons will be missing");
    auto* root = new AppRoot(engine, std::move(options));
    QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
    QQmlComponent component(&engine->qmlEngine(), QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/Ui/Main.qml")));
    QObject* made = component.isReady()
                        ? component.createWithInitialProperties({{QStringLiteral("appRoot"), QVariant::fromValue<QObject*>(root)}})
                        : nullptr;
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        const std::string why = component.errorString().toStdString();
        delete made;
        delete root;
        return base::Result<AppRoot*>::failure("cannot make the app root view: " + why);
    }
    root->attach(item);
    engine->setRootItem(item);
    return root;
}

}  // namespace app
