#include "app/screens/dashboard/visual_state.h"

#include <algorithm>
#include <cctype>

namespace app {

BrandConnectionVisualState statusToVisualState(std::string_view status, bool busyOrPending) {
    std::string upper(status);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    using S = BrandConnectionVisualState;
    if (upper == "STARTING") return S::connecting;
    if (upper == "STOPPING") return S::disconnecting;
    if (upper == "STARTED") return busyOrPending ? S::disconnecting : S::connected;
    return busyOrPending ? S::connecting : S::disconnected;
}

std::string_view visualStateName(BrandConnectionVisualState state) {
    switch (state) {
        case BrandConnectionVisualState::disconnected: return "disconnected";
        case BrandConnectionVisualState::connecting: return "connecting";
        case BrandConnectionVisualState::connected: return "connected";
        case BrandConnectionVisualState::disconnecting: return "disconnecting";
    }
    return "disconnected";
}

std::string visualStateText(BrandConnectionVisualState state) {
    return "BrandConnectionVisualState." + std::string(visualStateName(state));
}

std::string statusImagePath(BrandConnectionVisualState state) {
    return "assets/status_" + std::string(visualStateName(state)) + ".png";
}

}  // namespace app
