#pragma once
// What the dashboard shows of the tunnel: the status and the
// busy-or-pending flag folded into one of four looks.
#include <string>
#include <string_view>

#include "app/vpn/channel/tunnel_status.h"

namespace app {

enum class BrandConnectionVisualState { disconnected, connecting, connected, disconnecting };

// Stopped, Invalid and Unknown are disconnected, or connecting while busy.
// Started while busy is on its way down.
BrandConnectionVisualState statusToVisualState(TunnelStatus status, bool busyOrPending);

// "disconnected", "connecting", "connected", "disconnecting".
std::string_view visualStateName(BrandConnectionVisualState state);
// "BrandConnectionVisualState.connected".
std::string visualStateText(BrandConnectionVisualState state);
// "assets/status_connected.png".
std::string statusImagePath(BrandConnectionVisualState state);

inline bool isTransitional(BrandConnectionVisualState state) {
    return state == BrandConnectionVisualState::connecting ||
           state == BrandConnectionVisualState::disconnecting;
}

}  // namespace app
