// App's entry point: the host's engine calls it once, after the host's
// channels are open.
#include "app/entry/dev_backend_hosts.h"
#include "app/api/provider/api_provider.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/provider_lookup.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/api/service/api_service.h"
#include "app/screens/account/auth_check.h"
#include "app/screens/dashboard/nodes/provider_node_account.h"
#include "app/vpn/selection/node_catalogue_source.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "app/vpn/watchers/node_selection_attach.h"
#include "app/foundation/app_main.h"
#include "app/foundation/platform_info.h"
#include "app/foundation/ui/app_root.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "base/async.h"
#include "base/log.h"
#include "kestrune/settings.h"
#include "platform/system/device_details.h"
#include "platform/toolkit/engine.h"
#include "platform/toolkit/method_channel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace {

constexpr const char* kProductName = "Kestrune";

// Shown only when the app root cannot be built, so the window is never blank.
constexpr const char* kRootQml = R"(
import QtQuick
Rectangle {
    color: "#0f1720"
    Text {
        objectName: "app-product-name"
        anchors.centerIn: parent
        text: "Kestrune"
        textFormat: Text.PlainText
        color: "#f5f7fa"
        font.pixelSize: 40
        font.bold: true
    }
}
)";

void showRoot(platform::toolkit::Engine* engine) {
    QQmlComponent component(&engine->qmlEngine());
    component.setData(kRootQml, QUrl(QStringLiteral("qrc:/app/entry/Root.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        base::logError("main", "cannot build the app root: " + component.errorString().toStdString());
        return;
    }
    engine->setRootItem(root);
}

// Node selection reads the quota's country restriction from the provider.
class ProviderCatalogue final : public app::NodeCatalogueSource {
public:
    explicit ProviderCatalogue(app::ApiProvider* api) : api_(api) {}
    bool isCountryRestricted(const std::string& country) const override {
        return api_ && api_->isCountryRestricted(QString::fromStdString(country));
    }

private:
    QPointer<app::ApiProvider> api_;
};

// The provider tree's ApiProvider, with node selection and the connection
// watchers attached to it for the life of the process.
QObject* createApiProvider(app::ProviderScope& tree) {
    auto* settings = qobject_cast<app::SettingsStore*>(tree.read(app::ProviderKind::settingsStore));
    auto* ostrel = qobject_cast<app::OstrelProvider*>(tree.read(app::ProviderKind::ostrelProvider));
    auto* api = new app::ApiProvider();
    api->attachSettings(settings);
    api->attachOstrel(ostrel);
    static ProviderCatalogue* catalogue = nullptr;
    delete catalogue;
    catalogue = new ProviderCatalogue(api);
    if (app::OstrelChannel* channel = app::OstrelChannel::instance())
        app::attachNodeSelection(catalogue, settings, app::hostStatusOf(channel), ostrel);
    app::startConnectionWatcher(ostrel);
    return api;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int kestrune_app_main(platform::toolkit::Engine* engine) {
    if (!engine) return 1;
    // Before the settings store loads: it takes the device information once.
    app::setDeviceDetailsReader([] {
        platform::DeviceDetails d = platform::readDeviceDetails();
        return app::DeviceDetails{std::move(d.hostName), std::move(d.serial), d.majorVersion, d.minorVersion,
                                  std::move(d.systemName)};
    });
    app::mapDevBackendHosts(static_cast<int>(settings::kDevbackendPort));
    app::OstrelChannel& core = app::OstrelChannel::start(engine->appMessenger());
    platform::toolkit::MethodChannel branding(&engine->appMessenger(), "dravick/branding");
    branding.invokeMethod("setTitle", kProductName);

    app::installAuthCheck(app::ApiService::instance());
    app::installProviderNodeAccount();
    app::AppMainHooks hooks;
    hooks.messenger = &engine->appMessenger();
    hooks.fetchDistributionChannel = [channel = &core]() { return channel->fetchDistributionChannel(); };
    hooks.session = &app::ApiService::instance();
    hooks.storage.loadRootClientState = [] { return app::ApiService::instance().loadRootClientState(); };
    hooks.runStartupSequence = [] { (void)app::ApiService::instance().runStartupSequence(); };
    QPointer<platform::toolkit::Engine> target(engine);
    hooks.runAppRoot = [target] {
        if (!target) return;
        app::AppRootOptions options;
        options.createApiProvider = [](app::ProviderScope& tree) { return static_cast<app::ApiProvider*>(createApiProvider(tree)); };
        auto root = app::createAppRoot(target.data(), std::move(options));
        if (!root.ok()) {
            base::logError("main", "cannot build the app root: " + root.error());
            showRoot(target.data());
        }
    };
    base::spawn(app::runAppMain(std::move(hooks)), "main");
    return 0;
}
