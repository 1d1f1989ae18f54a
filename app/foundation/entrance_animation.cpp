/*
 * Turns a controller's linear progress into eased values and supplies the pages' animation
 * presets. IntervalAnimation first rescales progress to its own part of the run, then its curve
 * eases the result.
 */
#include "app/foundation/entrance_animation.h"

#include <algorithm>

namespace app {

namespace {
// One coordinate of the curve at parameter s. The end points are 0 and 1, so the first term drops
// out and the last is s cubed.
double bezier(double a, double b, double s) {
    const double r = 1.0 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}
}  // namespace

double CubicCurve::transform(double t) const {
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    // x(s) grows monotonically for control points within [0, 1]: bisect for s.
    double lo = 0.0, hi = 1.0;
    // Sixty halvings narrow the range beyond what a double can resolve, so no tolerance test is
    // needed.
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(x1, x2, mid) < t ? lo : hi) = mid;
    }
    return bezier(y1, y2, (lo + hi) / 2);
}

// With begin 0.2 and end 0.8, t = 0.35 gives 0.25 before easing; t below 0.2 gives 0. `end` must
// be greater than `begin`, as their difference is the divisor.
double IntervalAnimation::valueAt(double t) const {
    const double local = std::clamp((t - begin) / (end - begin), 0.0, 1.0);
    return curve.transform(local);
}

// The values are controllerMs, hasFade and hasSlide, in that order.
EntranceAnimation initEntranceAnimation() { return {500, false, false}; }
EntranceAnimation initEntranceAnimationFor800Ms() { return {800, true, false}; }
EntranceAnimation initEntranceAnimationFor500Ms() { return {500, true, true}; }
EntranceAnimation initEntranceFadeFor500Ms() { return {500, true, false}; }

IntervalAnimation buildEntranceFade() { return {0.0, 1.0, kEaseInOut}; }
IntervalAnimation buildEaseOutFade() { return {0.0, 1.0, kEaseOut}; }

}  // namespace app
