/*
 * Makes the callable that opens the speed rating sheet. One context is created up front and handed
 * to every sheet opened later; each call loads the view, creates it over the navigator or the
 * given item, and invokes its open function.
 */
#include "app/entry/rating_wiring.h"

#include "app/api/service/api_service.h"
#include "app/foundation/ui/app_root.h"
#include "app/screens/wallet/rating/speed_rating_controller.h"
#include "base/log.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace app {

namespace {

constexpr const char* kSheetView = "qrc:/qt/qml/Kestrune/Wallet/Rating/SpeedRatingSheet.qml";

}  // namespace

SpeedRatingOpener makeSpeedRatingOpener(AppRoot* root, ApiProvider* api, QObject* owner) {
    auto* context = new SpeedRatingContext(&ApiService::instance(), api, root->messenger(), root->localizations(), owner);
    // The returned callable can outlive both objects, so it holds guards that turn null when they
    // are deleted.
    QPointer<SpeedRatingContext> guard(context);
    QPointer<AppRoot> rootGuard(root);
    return [guard, rootGuard](QQuickItem* host) {
        QQuickItem* parent = rootGuard && rootGuard->navigator() ? rootGuard->navigator() : host;
        QQmlEngine* engine = parent ? qmlEngine(parent) : nullptr;
        if (!guard || !engine) return;
        QQmlComponent component(engine, QUrl(QString::fromLatin1(kSheetView)));
        // Initial properties are set before the view completes, so its bindings find the context
        // from the start.
        QObject* sheet = component.createWithInitialProperties({{"context", QVariant::fromValue(guard.data())},
                                                                {"parent", QVariant::fromValue(parent)}});
        if (!sheet) {
            base::logWarning("SpeedRatingDialog", "cannot open the rating sheet: " + component.errorString().toStdString());
            return;
        }
        QMetaObject::invokeMethod(sheet, "open");
    };
}

}  // namespace app
