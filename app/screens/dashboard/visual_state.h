#pragma once
// What the dashboard shows of the tunnel: the status text and the
// busy-or-pending flag folded into one of four looks.
#include <string>
#include <string_view>

namespace app {

enum class BrandConnectionVisualState { disconnected, connecting, connected, disconnecting };

// The status is upper-cased first; an unknown text is disconnected, or
// connecting while busy. "STARTED" while busy is on its way down.
BrandConnectionVisualState statusToVisualState(std::string_view status, bool busyOrPending);

// "disconnected", "connecting", "connected", "disconnecting".
std::string_view visualStateName(BrandConnectionVisualState state);
// "BrandConnectionVisualState.connected".
std::string visualStateText(BrandConnectionVisualState state);
// "assets/status_connected.png".
std::string statusImagePath(BrandConnectionVisualState state);

inline bool isTransitional(BrandConnectionVisualState state) {
    return state == BrandConnectionVisualState::connecting || state == BrandConnectionVisualState::disconnecting;
}

}  // namespace app
