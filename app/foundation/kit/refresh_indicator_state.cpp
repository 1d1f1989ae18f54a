/*
 * Turns the distance a page is dragged past its top into a progress that arms at 1, and a release
 * while armed into one refresh request.
 */
#include "app/foundation/kit/refresh_indicator_state.h"

#include <algorithm>

namespace app::kit {

void RefreshIndicatorState::overscroll(double distance, double viewHeight) {
    if (refreshing_) return;
    // A view 800 high arms at 200; the floor of 1 avoids a division by zero height.
    const double armAt = std::max(1.0, viewHeight * kArmFraction);
    const double p = std::clamp(distance / armAt, 0.0, 1.5);
    if (p == progress_) return;
    progress_ = p;
    emit changed();
}

void RefreshIndicatorState::released() {
    if (refreshing_) return;
    // Read before progress_ is cleared, since armed() depends on it.
    const bool start = armed();
    progress_ = 0;
    refreshing_ = start;
    emit changed();
    if (start) emit refreshRequested();
}

void RefreshIndicatorState::finishRefresh() {
    if (!refreshing_) return;
    refreshing_ = false;
    emit changed();
}

}  // namespace app::kit
