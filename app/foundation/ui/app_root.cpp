/*
 * Puts the app's root together: the constructor makes the router app, router, messenger and
 * session prompt, and show() creates the main QML view, attaches to it and hands it to the engine.
 * attach() ties this object to the root item, feeds size changes to the responsive metrics and
 * rebuilds the router app when the settings change. Views and their contexts are looked up by
 * route in a map that registerView() fills.
 */
#include "app/foundation/ui/app_root.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/foundation/kit/icon_registry.h"
#include "app/foundation/kit/kit.h"
#include "app/foundation/kit/kit_theme.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/frame_hook.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/foundation/ui/responsive_metrics.h"
#include "app/foundation/ui/router_app.h"
#include "app/l10n/localization_scope.h"
#include "base/log.h"
#include "platform/toolkit/engine.h"

// Statically linked QML plugins must be named like this, or the linker may leave out the types
// they register.
Q_IMPORT_QML_PLUGIN(Kestrune_UiPlugin)
Q_IMPORT_QML_PLUGIN(Kestrune_KitPlugin)

namespace app {

namespace {

// Qt lists the languages in the user's order of preference, and that order is kept.
std::vector<std::string> platformLocales() {
    std::vector<std::string> ids;
    for (const QString& id : QLocale::system().uiLanguages()) ids.push_back(id.toStdString());
    return ids;
}

// Lightness runs from 0 to 255, so a window colour in the darker half counts as a dark platform:
// black gives 0, white 255.
bool platformIsDark() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

}  // namespace

AppRoot::AppRoot(platform::toolkit::Engine* engine, AppRootOptions options, QObject* parent)
    : QObject(parent),
      engine_(engine),
      settings_(options.settings),
      routerApp_(new RouterApp(&engine->appMessenger(),
                               options.systemLocales.empty() ? platformLocales() : options.systemLocales,
                               this)),
      router_(new AppRouter(std::move(options.signedIn), this)),
      messenger_(new OstrelMessenger(this)),
      prompt_(new SessionExpiredPrompt(std::move(options.promptSession), this)) {
    prompt_->setRouter(router_);
    connect(routerApp_, &RouterApp::localizationsChanged, this, &AppRoot::localizationsChanged);
}

AppRoot::~AppRoot() = default;

kit::KitTheme* AppRoot::theme() const { return routerApp_->theme(); }
LocalizationScope* AppRoot::localizations() const { return routerApp_->localizationScope(); }

void AppRoot::registerView(const std::string& route, QUrl view, QObject* context) {
    // Registering a route again replaces its view and context.
    views_[route] = View{std::move(view), context};
}

void AppRoot::registerShell(QUrl view, QObject* context) { shell_ = View{std::move(view), context}; }

// An unknown route gives an empty URL here and a null context in contextOf(), so callers can test
// for either.
QUrl AppRoot::viewOf(const QString& route) const {
    const auto it = views_.find(route.toStdString());
    return it == views_.end() ? QUrl() : it->second.view;
}

QObject* AppRoot::contextOf(const QString& route) const {
    const auto it = views_.find(route.toStdString());
    return it == views_.end() ? nullptr : it->second.context.data();
}

void AppRoot::requestAuthRequiredPrompt() { prompt_->requestAuthRequiredPrompt(); }

void AppRoot::attach(QQuickItem* rootItem) {
    rootItem_ = rootItem;
    navigator_ = rootItem->findChild<QQuickItem*>(QStringLiteral("root-navigator"));
    // A root view without an item of that name serves as its own navigator.
    if (!navigator_) navigator_ = rootItem;
    // From here on the root item owns this object and deletes it when it is destroyed itself.
    setParent(rootItem);
    routerApp_->attach(rootItem);
    prompt_->setNavigator(navigator_.data());

    connect(rootItem, &QQuickItem::widthChanged, this, &AppRoot::measure);
    connect(rootItem, &QQuickItem::heightChanged, this, &AppRoot::measure);
    // Sizes set before the connections sent no signal to this object, so the current one is
    // measured by hand.
    measure();

    // The router app follows every change of the settings (theme mode, app language).
    if (settings_) {
        connect(settings_, &SettingsStore::changed, this, &AppRoot::buildRouterApp);
        // Needed besides changed(), because loadFlags() ends the load without emitting that
        // signal.
        connect(settings_, &SettingsStore::loadCompleted, this, &AppRoot::buildRouterApp);
    }
    buildRouterApp();
}

// Gathers the whole input afresh at each call. Without settings the theme is dark and no language
// is passed; without a chosen locale the language is likewise left unset.
void AppRoot::buildRouterApp() {
    RouterAppSettings input;
    if (settings_ && settings_->locale()) input.appLanguage = localeTagOf(*settings_->locale());
    input.dark = settings_ ? settings_->isDarkMode(platformIsDark()) : true;
    routerApp_->build(input);
}

void AppRoot::measure() {
    // Width and height change one at a time and an item may start at 0 by 0, so metrics wait until
    // both are positive.
    if (!rootItem_ || rootItem_->width() <= 0 || rootItem_->height() <= 0) return;
    initResponsiveMetrics(MetricsInput(rootItem_->width(), rootItem_->height()));
}

QUrl AppRoot::mainView() { return QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/Ui/Main.qml")); }

base::Result<QQuickItem*> AppRoot::show() {
    // Missing icon fonts are only logged; the app still starts.
    if (!loadIconFonts()) base::logError("AppRoot", "icons will be missing");
    // The view receives this object as a property, and without this the QML engine could take
    // ownership and garbage-collect it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    QQmlComponent component(&engine_->qmlEngine(), mainView());
    // Creation is split in two so that appRoot can be set before completeCreate() lets the
    // bindings run; a component that failed to load gives null.
    QObject* made = component.isReady() ? component.beginCreate(engine_->qmlEngine().rootContext()) : nullptr;
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        const std::string why = component.errorString().toStdString();
        // Reached for a failed load and for a root that is not a QQuickItem. Nothing has been
        // attached yet, so only the made object has to go.
        delete made;
        return base::Result<QQuickItem*>::failure("cannot make the app root view: " + why);
    }
    // The kit's texts come from the catalogue in force, before the first page binds them.
    // Main.qml needs Qt Quick alone, so the kit's module is imported here: until an
    // engine has imported it, its singleton cannot be found.
    QQmlComponent kitImport(&engine_->qmlEngine());
    kitImport.setData("import QtQml\nimport Kestrune.Kit\nQtObject {}\n", QUrl());
    if (kit::Kit* kit = kit::Kit::of(&engine_->qmlEngine())) {
        // The services are copied, changed in one field and set again, which keeps the others as
        // they were.
        kit::KitServices services = kit->services();
        services.localizations = localizations();
        kit->setServices(std::move(services));
    }
    component.setInitialProperties(item, {{QStringLiteral("appRoot"), QVariant::fromValue<QObject*>(this)}});
    component.completeCreate();
    // Comes after completeCreate(), when the view's children exist and the navigator can be found
    // by name.
    attach(item);
    engine_->setRootItem(item);
    // Painted once by hand for the current theme; the connection covers later changes.
    paintWindow();
    connect(theme(), &kit::KitTheme::changed, this, &AppRoot::paintWindow);
    // drawn_ turns true only after a frame following this call, not when show() returns.
    afterNextFrame(item, this, [this] {
        drawn_ = true;
        emit drawnChanged();
    });
    return item;
}

// Where the root view has not drawn yet (before its first frame, at an edge
// while the window grows) the window shows the theme's background, not white.
void AppRoot::paintWindow() {
    // The engine may have no window, in which case there is nothing to paint.
    if (QQuickWindow* window = engine_->view()) window->setColor(theme()->background());
}

}  // namespace app
