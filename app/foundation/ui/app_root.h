#pragma once
// The root of App's user interface: the router and its navigator, the theme and
// the catalogue in force, the toasts and the session-expired prompt, and the
// pages' views. The app entry makes it with what it needs of the layers above
// (the settings, the session question, the prompt's session), registers the
// views of the screens that are built, then shows it:
//
//   auto* root = new app::AppRoot(engine, options);
//   root->registerView("landing", QUrl("qrc:/qt/qml/Kestrune/Landing/LandingPage.qml"), landingContext);
//   base::Result<QQuickItem*> shown = root->show();
//
// QML reaches the parts through the root's properties (appRoot.router, ...) and
// a page its own objects through the context it is given.
#include <QtQmlIntegration/qqmlintegration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <map>
#include <string>
#include <vector>

#include "app/foundation/kit/kit_theme.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/foundation/ui/session_expired_prompt.h"
#include "app/l10n/localization_scope.h"
#include "base/result.h"

namespace platform::toolkit {
class Engine;
}

namespace app {

class RouterApp;
class SettingsStore;

struct AppRootOptions {
    // Theme mode and app language; the root follows their changes.
    SettingsStore* settings = nullptr;
    // The entry guard's question.
    AppRouter::SignedIn signedIn;
    // What the session-expired prompt asks of the session.
    SessionExpiredPrompt::Session promptSession;
    // The system's preferred locale identifiers (default: the platform's UI languages).
    std::vector<std::string> systemLocales;
};

class AppRoot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app entry")
    Q_PROPERTY(app::AppRouter* router READ router CONSTANT)
    Q_PROPERTY(app::OstrelMessenger* messenger READ messenger CONSTANT)
    Q_PROPERTY(app::SessionExpiredPrompt* prompt READ prompt CONSTANT)
    Q_PROPERTY(app::kit::KitTheme* theme READ theme CONSTANT)
    Q_PROPERTY(app::LocalizationScope* l10n READ localizations NOTIFY localizationsChanged)
    // The frame around the shell's pages; empty when none is built in.
    Q_PROPERTY(QUrl shellView READ shellView CONSTANT)
    // The root view has drawn its first frame: what that frame does not need
    // (the page stack, the toast, the prompt) loads from then on.
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)

public:
    AppRoot(platform::toolkit::Engine* engine, AppRootOptions options, QObject* parent = nullptr);
    ~AppRoot() override;

    AppRouter* router() const { return router_; }
    OstrelMessenger* messenger() const { return messenger_; }
    SessionExpiredPrompt* prompt() const { return prompt_; }
    kit::KitTheme* theme() const;
    LocalizationScope* localizations() const;
    SettingsStore* settingsStore() const { return settings_.data(); }
    QQuickItem* rootItem() const { return rootItem_.data(); }
    QQuickItem* navigator() const { return navigator_.data(); }
    bool drawn() const { return drawn_; }

    // A route's own view and the object its page is given as `context`; routes
    // without one show the fallback page (PlaceholderPage.qml). Registered before show().
    void registerView(const std::string& route, QUrl view, QObject* context = nullptr);
    // The frame of the shell's routes and the object it is given as `context`.
    void registerShell(QUrl view, QObject* context = nullptr);

    Q_INVOKABLE QUrl viewOf(const QString& route) const;
    Q_INVOKABLE QObject* contextOf(const QString& route) const;
    QUrl shellView() const { return shell_.view; }
    Q_INVOKABLE QObject* shellContext() const { return shell_.context.data(); }

    // At most one prompt is scheduled or shown at a time.
    void requestAuthRequiredPrompt();

    // Builds the root view over the engine's QML engine, hands its root item to
    // the engine and takes the item as its parent: the root then lives as long as
    // the item. Fails only when the root view cannot be made.
    base::Result<QQuickItem*> show();
    // The root view show() builds.
    static QUrl mainView();

signals:
    void localizationsChanged();
    void drawnChanged();

private:
    struct View {
        QUrl view;
        QPointer<QObject> context;
    };

    void attach(QQuickItem* rootItem);
    void buildRouterApp();
    void measure();
    void paintWindow();

    platform::toolkit::Engine* engine_;
    QPointer<SettingsStore> settings_;
    RouterApp* routerApp_;
    AppRouter* router_;
    OstrelMessenger* messenger_;
    SessionExpiredPrompt* prompt_;
    std::map<std::string, View> views_;
    View shell_;
    QPointer<QQuickItem> rootItem_;
    QPointer<QQuickItem> navigator_;
    bool drawn_ = false;
};

}  // namespace app
