#pragma once
// QML's view of the layout rules (the singleton PageLayout of
// Kestrune.Dashboard.Page).
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace app {

class PageLayoutObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PageLayout)
    QML_SINGLETON

public:
    explicit PageLayoutObject(QObject* parent = nullptr) : QObject(parent) {}

    // {wide, buttonCap, preferredSide, controlHeight, columnWidth}
    Q_INVOKABLE QVariantMap stage(double innerWidth, double screenHeight) const;
    // {sideNavigation, sideWidth}
    Q_INVOKABLE QVariantMap shell(double windowWidth) const;
    Q_INVOKABLE bool showsTaglineStrip(double windowWidth) const;
    Q_INVOKABLE int destinationIndexOf(const QString& location) const;
    Q_INVOKABLE QString destinationRoute(int index) const;
    Q_INVOKABLE QString titleSuffix(const QString& localeName) const;
    Q_INVOKABLE double pulseOpacity(double pulse) const;
    // The bottom bar's height for the metrics in force.
    Q_INVOKABLE double bottomBarHeight() const;
    // A log line's colour by its tone; plain lines take `body` at 80 %.
    Q_INVOKABLE QColor logLineColour(const QString& tone, const QColor& body) const;
};

}  // namespace app
