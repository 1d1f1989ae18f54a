#pragma once
// App's process-wide objects, made and wired together in one place: the
// settings, the tunnel notifier and its configuration, the API provider, the
// dashboard's account, node selection and the connection watchers, and the app
// root with the views of the screens that are built. The entry point makes one
// once the preference store is open; tests make their own over a test engine.
//
//   auto* app = new app::AppComposition(engine, {});
//   base::Result<app::AppRoot*> shown = app->show();
#include "app/foundation/store_opener.h"
#include "app/foundation/ui/app_root.h"
#include "base/result.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::toolkit {
class Engine;
}

class QQuickItem;

namespace app {

class ApiProvider;
class AppRoot;
class AppRouter;
class DashboardContext;
class LandingContext;
class LandingServices;
class LocalizationScope;
class NodeCatalogueSource;
class OstrelMessenger;
class OstrelProvider;
class ProviderNodeAccount;
class SessionExpiredPrompt;
class SettingsStore;
class TunnelConfigService;

struct AppCompositionOptions {
    // The settings' preference store (default: the process's store).
    StoreOpener openStore;
    // The system's preferred locale identifiers (default: the platform's UI languages).
    std::vector<std::string> systemLocales;
    // Stands in front of the landing page's services (tests record what the page asks).
    std::function<std::shared_ptr<LandingServices>(std::shared_ptr<LandingServices> real)> wrapLandingServices;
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

    SettingsStore* settingsStore() const { return settings_; }
    OstrelProvider* ostrelProvider() const { return ostrel_; }
    TunnelConfigService* tunnelConfig() const { return configs_; }
    ApiProvider* apiProvider() const { return api_; }
    AppRoot* root() const { return root_.data(); }
    AppRouter* router() const;
    OstrelMessenger* messenger() const;
    SessionExpiredPrompt* prompt() const;
    LocalizationScope* localizations() const;
    // Shows the speed rating sheet over the navigator (the profile's rating entry).
    const std::function<void(QQuickItem* host)>& speedRatingOpener() const { return speedRating_; }

private:
    void wireSession();
    void registerViews(AppCompositionOptions& options);

    SettingsStore* settings_;
    QPointer<AppRoot> root_;
    OstrelProvider* ostrel_;
    TunnelConfigService* configs_;
    ApiProvider* api_;
    std::unique_ptr<ProviderNodeAccount> nodeAccount_;
    std::unique_ptr<NodeCatalogueSource> catalogue_;
    LandingContext* landing_ = nullptr;
    DashboardContext* dashboard_ = nullptr;
    std::function<void(QQuickItem* host)> speedRating_;
};

}  // namespace app
