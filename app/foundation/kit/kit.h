#pragma once
// The kit's services for QML, as the Kit singleton of each engine: haptics,
// scaled sizes, the catalogue's texts and the dialog sheet. C++ parts of the
// kit reach the Kit of the engine their object belongs to (Kit::of).
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QString>

#include "app/foundation/kit/kit_services.h"

class QJSEngine;
class QQmlEngine;
class QQuickItem;

namespace app {
class AppLocalizations;
}

namespace app::kit {

class Kit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Kit* create(QQmlEngine* engine, QJSEngine*);
    // The engine's Kit, made on first use; nullptr without an engine or before any
    // view imported Kestrune.Kit.
    static Kit* of(QQmlEngine* engine);
    // The Kit of the engine `object` was made by; nullptr for an object outside QML.
    static Kit* of(const QObject* object);

    void setServices(KitServices services) {
        services_ = std::move(services);
        emit servicesChanged();
    }
    const KitServices& services() const { return services_; }
    // The catalogue in force; nullptr when none is given or none has loaded.
    const AppLocalizations* localizations() const;

    Q_INVOKABLE void tapHaptic();
    Q_INVOKABLE void selectionHaptic();

    Q_INVOKABLE double size(double x) const;
    Q_INVOKABLE double fontSize(double x) const;
    Q_INVOKABLE double iconSize(double x) const;
    Q_INVOKABLE double fontSizeWithTextScale(double x, double maxScale) const;
    Q_INVOKABLE void refreshMetrics(QQuickItem* page);
    Q_INVOKABLE QColor alpha(const QColor& c, double opacity) const;

    // A plain message of the catalogue in force, by name; empty when none.
    Q_INVOKABLE QString text(const QString& name) const;

    // options: title, icon, content (a Component), message, button and secondButton
    // ({label, onPressed(sheet), primary, destructive, background, objectName}),
    // accent, heightFraction, dismissible, objectName. Answers the sheet.
    Q_INVOKABLE QObject* showAppDialog(QQuickItem* context, const QJSValue& options);
    Q_INVOKABLE QObject* showInfoDialog(QQuickItem* context, const QString& title, const QString& message);
    Q_INVOKABLE bool sheetClosesOnRelease(double offset, double sheetHeight, double velocity) const;

    // The window's content item of `context` unless the services chose another host.
    QQuickItem* sheetHostFor(QQuickItem* context) const;

signals:
    // The app gave other services (another catalogue, for one).
    void servicesChanged();

private:
    explicit Kit(QObject* parent) : QObject(parent) {}
    double scaled(Scale kind, double x) const;

    KitServices services_;
};

}  // namespace app::kit
