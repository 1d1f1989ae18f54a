#pragma once
// The root of App's user interface: the provider tree (SettingsStore,
// OstrelProvider, ApiProvider, each made on first read and kept for the life of
// the process), the router and its navigator, the toasts and the session-expired
// prompt. createAppRoot builds it and hands its root item to the engine:
//
//   base::Result<app::AppRoot*> root = app::createAppRoot(engine, {});
//
// QML reaches the parts through the root's properties (appRoot.router, ...).
#include "app/foundation/session_restore.h"
#include "base/result.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include <QQuickItem>

namespace platform::toolkit {
class Engine;
}

namespace app {

class ApiProvider;
class AppRouter;
class OstrelChannel;
class OstrelMessenger;
class OstrelProvider;
class ProviderScope;
class RouterApp;
class SessionExpiredPrompt;
class SettingsStore;

struct AppRootOptions {
    // The settings' preference store (default: the process's store).
    StoreOpener openStore;
    // Makes the ApiProvider on its first read, given the tree to read the settings and
    // the tunnel notifier from (default: one over the process's ApiService with both attached).
    std::function<ApiProvider*(ProviderScope& tree)> createApiProvider;
    // The system's preferred locale identifiers (default: the platform's UI languages).
    std::vector<std::string> systemLocales;
};

class AppRoot : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* router READ routerObject CONSTANT)
    Q_PROPERTY(QObject* messenger READ messengerObject CONSTANT)
    Q_PROPERTY(QObject* prompt READ promptObject CONSTANT)
    Q_PROPERTY(QObject* theme READ themeObject CONSTANT)
    Q_PROPERTY(QObject* l10n READ l10nObject NOTIFY localizationsChanged)

public:
    AppRoot(platform::toolkit::Engine* engine, AppRootOptions options, QObject* parent = nullptr);
    ~AppRoot() override;

    AppRouter* router() const { return router_; }
    OstrelMessenger* messenger() const { return messenger_; }
    SessionExpiredPrompt* prompt() const { return prompt_; }
    RouterApp* routerApp() const { return routerApp_; }
    ProviderScope* providers() const { return providers_; }
    QQuickItem* rootItem() const { return rootItem_.data(); }
    QQuickItem* navigator() const { return navigator_.data(); }

    // Read without subscribing; each is made on its first read.
    SettingsStore* settingsStore() const;
    OstrelProvider* ostrelProvider() const;
    ApiProvider* apiProvider() const;

    // At most one prompt is scheduled or shown at a time.
    void requestAuthRequiredPrompt();

    // Takes the QML root item as its own: the provider and catalogue scopes go on it.
    void attach(QQuickItem* rootItem);

signals:
    void localizationsChanged();

private:
    void buildRouterApp();
    void measure();

    QObject* routerObject() const;
    QObject* messengerObject() const;
    QObject* promptObject() const;
    QObject* themeObject() const;
    QObject* l10nObject() const;

    platform::toolkit::Engine* engine_;
    AppRootOptions options_;
    OstrelChannel* channel_;
    ProviderScope* providers_;
    RouterApp* routerApp_;
    AppRouter* router_;
    OstrelMessenger* messenger_;
    SessionExpiredPrompt* prompt_;
    QPointer<QQuickItem> rootItem_;
    QPointer<QQuickItem> navigator_;
};

// Builds the app root over `engine` (its QML engine and App's messenger), hands
// its root item to the engine and answers the root, which lives as long as that
// item. Fails only when the root view cannot be made.
base::Result<AppRoot*> createAppRoot(platform::toolkit::Engine* engine, AppRootOptions options = {});

}  // namespace app
