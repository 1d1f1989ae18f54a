#pragma once
// App's process-wide objects, made and wired together in one place: the
// settings, the tunnel notifier and its configuration, the API provider, the
// dashboard's account, node selection and the connection watchers, and the app
// root with the views of the screens that are built. The entry point makes one
// once the preference store is open; tests make their own over a test engine.
//
//   auto* app = new app::AppComposition(engine, {});
//   base::Result<app::AppRoot*> shown = app->show();
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/entry/area_objects.h"
#include "app/foundation/store_opener.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/share_bonus_opener.h"
#include "app/screens/dashboard/nodes/server_probe.h"
#include "base/result.h"

namespace platform::toolkit {
class Engine;
}

class QQmlEngine;
class QQuickItem;

namespace app {

class AccountContext;
class AccountRemoval;
class ApiProvider;
class AppRoot;
class AppRouter;
class DashboardContext;
class DeviceOperations;
class LandingContext;
class LandingServices;
class LocalizationScope;
class NodeCatalogueSource;
class ShopContext;
class WalletContext;
class ShopOperations;
class OstrelMessenger;
class OstrelProvider;
class ProviderNodeAccount;
class SessionExpiredPrompt;
class SettingsStore;
class SupportContext;
class SupportUnread;
class TunnelConfigService;

struct AppCompositionOptions {
    // The preference store of the settings and the areas' caches (default: the process's store).
    StoreOpener openStore;
    // The system's preferred locale identifiers (default: the platform's UI languages).
    std::vector<std::string> systemLocales;
    // Stands in front of the landing page's services (tests record what the page asks).
    std::function<std::shared_ptr<LandingServices>(std::shared_ptr<LandingServices> real)>
        wrapLandingServices;
    // The node picker's reachability test (default: the TCP latency test).
    ServerProber serverProber;
};

class AppComposition : public QObject {
    Q_OBJECT
public:
    // Makes and wires every object; shows nothing yet.
    explicit AppComposition(platform::toolkit::Engine* engine, AppCompositionOptions options = {},
                            QObject* parent = nullptr);
    ~AppComposition() override;

    // Builds the app root's view and hands it to the engine; fails only when the
    // view cannot be made.
    base::Result<AppRoot*> show();
    // Starts compiling the root view and the landing page on the QML engine's
    // loader thread, so that show() finds them ready; call it as early as the
    // engine exists. show() compiles the shell and the dashboard (and with them
    // Qt Quick Controls) once the root has drawn its first frame.
    static void preloadFirstViews(QQmlEngine& engine);

    SettingsStore* settingsStore() const { return settings_; }
    // Each area's cache and data.
    const AreaObjects& areas() const { return areas_; }
    OstrelProvider* ostrelProvider() const { return ostrel_; }
    TunnelConfigService* tunnelConfig() const { return configs_; }
    ApiProvider* apiProvider() const { return api_; }
    // Whether a support ticket has a staff reply not seen yet (the profile's mark).
    SupportUnread* supportUnread() const { return supportUnread_; }
    ShopOperations* shopOperations() const { return shop_; }
    AppRoot* root() const { return root_.data(); }
    AppRouter* router() const;
    OstrelMessenger* messenger() const;
    SessionExpiredPrompt* prompt() const;
    LocalizationScope* localizations() const;
    // Shows the speed rating sheet over the navigator (the profile's rating entry).
    const std::function<void(QQuickItem* host)>& speedRatingOpener() const { return speedRating_; }
    // Shows the share-bonus sheet for a bonus record (the shop's share card).
    const ShareBonusOpener& shareBonusOpener() const { return shareBonus_; }

private:
    void wireSession();
    void registerViews(AppCompositionOptions& options);
    void registerAccountViews();
    void registerWalletViews();

    SettingsStore* settings_;
    AreaObjects areas_;
    QPointer<AppRoot> root_;
    OstrelProvider* ostrel_;
    TunnelConfigService* configs_;
    ApiProvider* api_;
    SupportUnread* supportUnread_ = nullptr;
    std::unique_ptr<ProviderNodeAccount> nodeAccount_;
    std::unique_ptr<NodeCatalogueSource> catalogue_;
    LandingContext* landing_ = nullptr;
    DashboardContext* dashboard_ = nullptr;
    DeviceOperations* devices_ = nullptr;
    AccountRemoval* removal_ = nullptr;
    AccountContext* account_ = nullptr;
    ShopOperations* shop_ = nullptr;
    ShopContext* shopContext_ = nullptr;
    std::function<void(QQuickItem* host)> speedRating_;
    ShareBonusOpener shareBonus_;
    WalletContext* walletContext_ = nullptr;
    SupportContext* supportContext_ = nullptr;
};

}  // namespace app
