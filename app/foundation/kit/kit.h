#pragma once
// The kit's services for QML, as the Kit singleton: haptics, scaled sizes, the
// catalogue's texts and the dialog sheet.
#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

namespace app::kit {

class Kit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Kit* create(QQmlEngine* engine, QJSEngine*);

    Q_INVOKABLE void tapHaptic();
    Q_INVOKABLE void selectionHaptic();

    Q_INVOKABLE double size(double x) const;
    Q_INVOKABLE double fontSize(double x) const;
    Q_INVOKABLE double iconSize(double x) const;
    Q_INVOKABLE double fontSizeWithTextScale(double x, double maxScale) const;
    Q_INVOKABLE void refreshMetrics(QQuickItem* page);
    Q_INVOKABLE QColor alpha(const QColor& c, double opacity) const;

    // A plain message of the catalogue above `context`, by name; empty when none.
    Q_INVOKABLE QString text(QObject* context, const QString& name) const;

    // options: title, icon, content (a Component), message, button and secondButton
    // ({label, onPressed(sheet), primary, destructive, background, objectName}),
    // accent, heightFraction, dismissible, objectName. Answers the sheet.
    Q_INVOKABLE QObject* showAppDialog(QQuickItem* context, const QJSValue& options);
    Q_INVOKABLE QObject* showInfoDialog(QQuickItem* context, const QString& title, const QString& message);
    Q_INVOKABLE bool sheetClosesOnRelease(double offset, double sheetHeight, double velocity) const;

private:
    explicit Kit(QObject* parent) : QObject(parent) {}
};

}  // namespace app::kit
