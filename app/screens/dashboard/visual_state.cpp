/*
 * Folds the tunnel status and the busy flag into one look and derives the texts for it. The names
 * in visualStateName also form the picture paths, so renaming one there means renaming its picture
 * too.
 */
#include "app/screens/dashboard/visual_state.h"

namespace app {

BrandConnectionVisualState statusToVisualState(TunnelStatus status, bool busyOrPending) {
    using S = BrandConnectionVisualState;
    // Starting and Stopping win over the flag, which decides only for the other statuses. There is
    // no default label, so the compiler can warn about a status added later.
    switch (status) {
        case TunnelStatus::Starting:
            return S::connecting;
        case TunnelStatus::Stopping:
            return S::disconnecting;
        case TunnelStatus::Started:
            return busyOrPending ? S::disconnecting : S::connected;
        case TunnelStatus::Stopped:
        case TunnelStatus::Invalid:
        case TunnelStatus::Unknown:
            break;
    }
    return busyOrPending ? S::connecting : S::disconnected;
}

std::string_view visualStateName(BrandConnectionVisualState state) {
    switch (state) {
        case BrandConnectionVisualState::disconnected:
            return "disconnected";
        case BrandConnectionVisualState::connecting:
            return "connecting";
        case BrandConnectionVisualState::connected:
            return "connected";
        case BrandConnectionVisualState::disconnecting:
            return "disconnecting";
    }
    // Reached only by a value outside the four names; it is then shown as disconnected.
    return "disconnected";
}

std::string visualStateText(BrandConnectionVisualState state) {
    return "BrandConnectionVisualState." + std::string(visualStateName(state));
}

std::string statusImagePath(BrandConnectionVisualState state) {
    return "assets/status_" + std::string(visualStateName(state)) + ".png";
}

}  // namespace app
