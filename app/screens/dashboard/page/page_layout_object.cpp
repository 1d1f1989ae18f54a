/*
 * Hands the layout rules to QML, turning structs into maps with string keys and standard strings
 * into QString. It keeps no state; only the bottom bar's height depends on something besides the
 * arguments, the shared responsive metrics.
 */
#include "app/screens/dashboard/page/page_layout_object.h"

#include <algorithm>

#include "app/foundation/ui/responsive_metrics.h"
#include "app/screens/dashboard/page/dashboard_layout.h"

namespace app {

QVariantMap PageLayoutObject::stage(double innerWidth, double screenHeight) const {
    const StageLayout s = stageLayoutFor(innerWidth, screenHeight);
    return {{QStringLiteral("wide"), s.wide},
            {QStringLiteral("buttonCap"), s.buttonCap},
            {QStringLiteral("preferredSide"), s.preferredSide},
            {QStringLiteral("controlHeight"), s.controlHeight},
            {QStringLiteral("columnWidth"), s.columnWidth}};
}

QVariantMap PageLayoutObject::shell(double windowWidth) const {
    const ShellLayout s = shellLayoutFor(windowWidth);
    return {{QStringLiteral("sideNavigation"), s.sideNavigation}, {QStringLiteral("sideWidth"), s.sideWidth}};
}

bool PageLayoutObject::showsTaglineStrip(double windowWidth) const {
    // The app:: prefix is needed: the bare name would find this method and call itself without
    // end.
    return app::showsTaglineStrip(windowWidth);
}

int PageLayoutObject::destinationIndexOf(const QString& location) const {
    return app::destinationIndexOf(location.toStdString());
}

QString PageLayoutObject::destinationRoute(int index) const {
    const std::string_view route = app::destinationRoute(index);
    // Latin-1 is enough because the routes are plain ASCII.
    return QString::fromLatin1(route.data(), static_cast<qsizetype>(route.size()));
}

QString PageLayoutObject::titleSuffix(const QString& localeName) const {
    return QString::fromStdString(shellTitleSuffix(localeName.toStdString()));
}

double PageLayoutObject::pulseOpacity(double pulse) const { return failedPulseOpacity(pulse); }

double PageLayoutObject::bottomBarHeight() const {
    const ResponsiveMetrics& m = responsiveMetrics();
    // Tested first, so a compact screen gets 52 scaled even in landscape.
    if (m.screenSize() == ScreenSize::compact) return m.scaledSize(52);
    if (m.isMobile() && m.orientation() == ScreenOrientation::landscape) return 48;
    // Scaling down stops at 56: a scaled 50 gives 56, a scaled 66 stays 66.
    return std::max(m.scaledSize(60), 56.0);
}

QColor PageLayoutObject::logLineColour(const QString& tone, const QColor& body) const {
    if (tone == QLatin1String("error")) return QColor("#EF5350");    // red 400
    if (tone == QLatin1String("warning")) return QColor("#FFA726");  // orange 400
    if (tone == QLatin1String("debug")) return QColor("#42A5F5");    // blue 400
    // An unknown tone ends here too. The alpha is set, not multiplied, so it replaces the one body
    // came with.
    QColor plain = body;
    plain.setAlphaF(0.8f);
    return plain;
}

}  // namespace app
