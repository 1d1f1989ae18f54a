/*
 * Turns the inputs set from QML into the values the orb is drawn with. The setters go through
 * assign, which stores a changed value and emits the one signal the properties share. The readers
 * then work out layout, visual state and colours anew from the fields, MotionSettings and the
 * palette. No derived value is stored, so the setters may be called in any order.
 */
#include "app/screens/dashboard/status_orb_state.h"

#include <cmath>

#include "app/foundation/kit/kit_theme.h"
#include "app/foundation/ui/responsive_metrics.h"
#include "app/screens/dashboard/motion_settings.h"
#include "app/screens/dashboard/orb_geometry.h"
#include "app/screens/dashboard/visual_state.h"

namespace app {

StatusOrbState::StatusOrbState(QObject* parent) : QObject(parent) {
    // Reduced motion is read from the shared settings and not stored here, so their change has to
    // be passed on, or bindings on animating and the fade times would stay stale.
    connect(&MotionSettings::instance(), &MotionSettings::changed, this, &StatusOrbState::inputsChanged);
}

template <typename T>
void StatusOrbState::assign(T& field, const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        // NaN is unequal to itself, and maxWidth and maxHeight start as NaN. Without the second
        // test, setting NaN over NaN would emit although nothing changed.
        if (field == value || (std::isnan(field) && std::isnan(value))) return;
    } else {
        if (field == value) return;
    }
    field = value;
    emit inputsChanged();
}

void StatusOrbState::setStatus(TunnelStatus v) { assign(status_, v); }
void StatusOrbState::setBusy(bool v) { assign(busy_, v); }
void StatusOrbState::setEnabled(bool v) { assign(enabled_, v); }
void StatusOrbState::setPreferredSide(double v) { assign(preferredSide_, v); }
void StatusOrbState::setMaxWidth(double v) { assign(maxWidth_, v); }
void StatusOrbState::setMaxHeight(double v) { assign(maxHeight_, v); }
void StatusOrbState::setWindowWidth(double v) { assign(windowWidth_, v); }
void StatusOrbState::setDevicePixelRatio(double v) { assign(devicePixelRatio_, v); }
void StatusOrbState::setDark(bool v) { assign(dark_, v); }
// No reader uses the number. A new one just emits inputsChanged, so that bindings such as
// captionFontSize, whose scaling comes from outside this object, are read again.
void StatusOrbState::setMetricsRevision(int v) { assign(metricsRevision_, v); }

double StatusOrbState::side() const {
    return layoutStatusOrb(preferredSide_, maxWidth_, maxHeight_, windowWidth_).side;
}
double StatusOrbState::extent() const {
    return layoutStatusOrb(preferredSide_, maxWidth_, maxHeight_, windowWidth_).extent;
}
double StatusOrbState::badgeDiameter() const {
    return layoutStatusOrb(preferredSide_, maxWidth_, maxHeight_, windowWidth_).badgeDiameter;
}
double StatusOrbState::badgeTop() const {
    return layoutStatusOrb(preferredSide_, maxWidth_, maxHeight_, windowWidth_).badgeTop;
}
double StatusOrbState::captionFontSize() const {
    const double base = layoutStatusOrb(preferredSide_, maxWidth_, maxHeight_, windowWidth_).captionBase;
    return scaledFontSizeWithTextScale(base, 1.12);
}
int StatusOrbState::cacheWidth() const { return orbImageCacheWidth(side(), devicePixelRatio_); }

QString StatusOrbState::visualState() const {
    // The view's length is not passed, so this relies on visualStateName returning string
    // literals, which end in a null.
    return QString::fromUtf8(visualStateName(statusToVisualState(status_, busy_)).data());
}
bool StatusOrbState::transitional() const { return isTransitional(statusToVisualState(status_, busy_)); }
bool StatusOrbState::tappable() const { return enabled_ && !transitional(); }
bool StatusOrbState::reduceMotion() const { return MotionSettings::instance().reduceMotion(); }

QColor StatusOrbState::background() const { return kit::paletteOf(dark_).background; }
QColor StatusOrbState::surface() const { return kit::paletteOf(dark_).surface; }
QColor StatusOrbState::raisedSurface() const { return kit::paletteOf(dark_).raisedSurface; }
QColor StatusOrbState::accent() const { return kit::paletteOf(dark_).primary; }
QColor StatusOrbState::ringAccent() const { return kit::paletteOf(dark_).ringAccent; }
QColor StatusOrbState::dotColour() const {
    // Stopped while busy counts as connecting, so the dot already has the accent then.
    const bool idle = statusToVisualState(status_, busy_) == BrandConnectionVisualState::disconnected;
    return idle ? QColor("#B3C4CB") : accent();
}

}  // namespace app
