/*
 * Gives QML one object per engine through which it reaches the services the app installed. Calls
 * for haptics, sizes and sheet placement are forwarded to the matching callback, or fall back to a
 * neutral result when that callback is empty. Texts are read from the catalogue, and dialog calls
 * are turned into properties or a spec for the sheet code.
 */
#include "app/foundation/kit/kit.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/foundation/kit/app_dialogs.h"
#include "app/l10n/localization_scope.h"
#include "app/l10n/message_list.h"

namespace app::kit {

// The engine becomes the QObject parent, so the Kit is destroyed together with it.
Kit* Kit::create(QQmlEngine* engine, QJSEngine*) { return new Kit(engine); }

Kit* Kit::of(QQmlEngine* engine) {
    if (!engine) return nullptr;
    // Known once an engine has imported Kestrune.Kit.
    const int type = qmlTypeId("Kestrune.Kit", 1, 0, "Kit");
    return type < 0 ? nullptr : engine->singletonInstance<Kit*>(type);
}

Kit* Kit::of(const QObject* object) { return object ? of(qmlEngine(object)) : nullptr; }

const AppLocalizations* Kit::localizations() const {
    return services_.localizations ? services_.localizations->localizations() : nullptr;
}

void Kit::tapHaptic() {
    if (services_.haptic) services_.haptic(Haptic::tap);
}

void Kit::selectionHaptic() {
    if (services_.haptic) services_.haptic(Haptic::selection);
}

double Kit::scaled(Scale kind, double x) const { return services_.scale ? services_.scale(kind, x) : x; }

double Kit::size(double x) const { return scaled(Scale::size, x); }
double Kit::fontSize(double x) const { return scaled(Scale::font, x); }
double Kit::iconSize(double x) const { return scaled(Scale::icon, x); }

double Kit::fontSizeWithTextScale(double x, double maxScale) const {
    // Without the callback the size still goes through the plain font scale, and maxScale has no
    // effect.
    return services_.fontWithTextScale ? services_.fontWithTextScale(x, maxScale) : fontSize(x);
}

void Kit::refreshMetrics(QQuickItem* page) {
    if (services_.refreshMetrics && page) services_.refreshMetrics(page);
}

// The opacity replaces the colour's own alpha rather than multiplying it: a half-transparent
// colour given 0.5 stays at 0.5.
QColor Kit::alpha(const QColor& c, double opacity) const {
    QColor out = c;
    out.setAlphaF(static_cast<float>(opacity));
    return out;
}

QString Kit::text(const QString& name) const {
    const AppLocalizations* l10n = localizations();
    const std::optional<MessageId> id = findMessage(name.toStdString());
    if (!l10n || !id) return {};
    const std::string_view t = l10n->text(*id);
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

QQuickItem* Kit::sheetHostFor(QQuickItem* context) const {
    if (!context) return nullptr;
    if (services_.sheetHost) {
        // A null answer from the callback is not final; the window's content item is tried next,
        // and an item outside any window gives nullptr.
        if (QQuickItem* host = services_.sheetHost(context)) return host;
    }
    return context->window() ? context->window()->contentItem() : nullptr;
}

QObject* Kit::showAppDialog(QQuickItem* context, const QJSValue& options) {
    QVariantMap props;
    for (const char* key :
         {"title", "icon", "message", "heightFraction", "dismissible", "objectName", "accent"}) {
        const QJSValue v = options.property(QString::fromLatin1(key));
        // Undefined and null options are left out of the map, so {title: "Hi", icon: null} passes
        // on only the title.
        if (!v.isUndefined() && !v.isNull()) props.insert(QString::fromLatin1(key), v.toVariant());
    }
    // Kept as script values: their onPressed functions and the content component stay callable.
    for (const char* key : {"content", "button", "secondButton"}) {
        const QJSValue v = options.property(QString::fromLatin1(key));
        if (!v.isUndefined() && !v.isNull()) props.insert(QString::fromLatin1(key), QVariant::fromValue(v));
    }
    return openDialogSheet(context, props);
}

QObject* Kit::showInfoDialog(QQuickItem* context, const QString& title, const QString& message) {
    return openAppDialog(context, infoDialogSpec(context, title, message));
}

bool Kit::sheetClosesOnRelease(double offset, double sheetHeight, double velocity) const {
    // The qualified name is needed: unqualified, it would find this method and call itself without
    // end.
    return app::kit::sheetClosesOnRelease(offset, sheetHeight, velocity);
}

}  // namespace app::kit
