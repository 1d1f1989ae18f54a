/*
 * Adjusts drags at the content's ends and decides whether letting go starts a fling. An optional
 * parent takes over the fling decision but has no part in the damping.
 */
#include "app/foundation/edge_damped_scroll_physics.h"

#include <cmath>

namespace app {

double EdgeDampedScrollPhysics::applyPhysicsToUserOffset(const ScrollMetrics& position, double offset) const {
    // At pixels 0 with a start extent of 0, an offset of -10 becomes -5, while +10 stays whole if
    // the end is further on.
    const bool pastStart = offset < 0 && position.pixels <= position.minScrollExtent;
    const bool pastEnd = offset > 0 && position.pixels >= position.maxScrollExtent;
    return pastStart || pastEnd ? offset / 2 : offset;
}

std::optional<ClampingFling> EdgeDampedScrollPhysics::createBallisticSimulation(
    const ScrollMetrics& position, double velocity, ScrollTolerance tolerance) const {
    // The parent's answer is final, even when it is none; the checks below are then skipped.
    if (parent_) return parent_->createBallisticSimulation(position, velocity, tolerance);
    // The default tolerance is about 6.67, so a release at 5 starts no fling.
    if (std::abs(velocity) < tolerance.velocity) return std::nullopt;
    if (velocity < 0 && position.pixels <= position.minScrollExtent) return std::nullopt;
    if (velocity > 0 && position.pixels >= position.maxScrollExtent) return std::nullopt;
    return ClampingFling{position.pixels, velocity, tolerance};
}

}  // namespace app
