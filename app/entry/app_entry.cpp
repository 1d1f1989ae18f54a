// App's entry point: the host's engine calls it once, after the host's
// channels are open.
#include <QPixmapCache>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

#include "app/api/service/api_service.h"
#include "app/api/session/auth_check.h"
#include "app/api/tls_trust.h"
#include "app/entry/app_composition.h"
#include "app/entry/app_main.h"
#include "app/entry/dev_backend_hosts.h"
#include "app/foundation/platform_info.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "base/async.h"
#include "base/log.h"
#include "kestrune/settings.h"
#include "platform/system/device_details.h"
#include "platform/system/url_launcher.h"
#include "platform/toolkit/engine.h"
#include "platform/toolkit/method_channel.h"

namespace {

constexpr const char* kProductName = "Kestrune";
// The toolkit's cache of decoded images: 40 MiB.
constexpr int kDecodedImageCacheKb = 40 * 1024;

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

// A development run driven by a test writes down the URLs it would open instead
// of starting a browser; release builds have no development backend and never do.
void recordUrlLaunchesWhenAsked() {
    if (settings::kDevbackendPort <= 0) return;
    const QByteArray file = qgetenv("KESTRUNE_URL_LAUNCH_RECORD");
    if (file.isEmpty()) return;
    platform::setUrlLauncher(std::make_shared<platform::RecordingUrlLauncher>(file.toStdString()));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int kestrune_app_main(platform::toolkit::Engine* engine) {
    if (!engine) return 1;
    // Compiled on the loader thread while this thread opens the store and
    // starts the first request.
    app::AppComposition::preloadFirstViews(engine->qmlEngine());
    // Loading the TLS backend is the longest step of the first request.
    app::prepareApiSslConfiguration();
    QPixmapCache::setCacheLimit(kDecodedImageCacheKb);
    // Before the settings store loads: it takes the device information once.
    app::setDeviceDetailsReader([] {
        platform::DeviceDetails d = platform::readDeviceDetails();
        return app::DeviceDetails{std::move(d.hostName), std::move(d.serial), d.majorVersion, d.minorVersion,
                                  std::move(d.systemName)};
    });
    app::mapDevBackendHosts(static_cast<int>(settings::kDevbackendPort));
    recordUrlLaunchesWhenAsked();
    app::OstrelChannel& core = app::OstrelChannel::start(engine->appMessenger());
    platform::toolkit::MethodChannel branding(&engine->appMessenger(), "dravick/branding");
    branding.invokeMethod("setTitle", kProductName);

    // The start-up sequence checks the session with the full check.
    app::ApiService::instance().setAuthCheck([] { return app::checkAuth(&app::ApiService::instance()); });
    app::AppMainHooks hooks;
    hooks.messenger = &engine->appMessenger();
    hooks.fetchDistributionChannel = [channel = &core]() { return channel->fetchDistributionChannel(); };
    hooks.session = &app::ApiService::instance();
    hooks.storage.loadRootClientState = [] { return app::ApiService::instance().loadRootClientState(); };
    hooks.runStartupSequence = [] { (void)app::ApiService::instance().runStartupSequence(); };
    QPointer<platform::toolkit::Engine> target(engine);
    hooks.runAppRoot = [target] {
        if (!target) return;
        // The process's objects live as long as the engine's QML engine.
        auto* composed = new app::AppComposition(target.data(), {}, &target->qmlEngine());
        auto shown = composed->show();
        if (!shown.ok()) {
            base::logError("main", "cannot build the app root: " + shown.error());
            showRoot(target.data());
        }
    };
    base::spawn(app::runAppMain(std::move(hooks)), "main");
    return 0;
}
