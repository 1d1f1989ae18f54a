/*
 * Turns window sizes, routes, locale names, log lines and tunnel statuses into the numbers,
 * indexes and message names that the page and the shell show. The functions keep no state and
 * answer from their arguments and constants alone, so they may be called in any order. Input
 * outside the known cases gets a fallback value instead of an error.
 */
#include "app/screens/dashboard/page/dashboard_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

StageLayout stageLayoutFor(double innerWidth, double screenHeight) {
    StageLayout layout;
    layout.wide = innerWidth >= kStageWideFrom;
    // The clamp works at both ends: a screen height of 800 gives 320, cut to 290, and 400 gives
    // 160, raised to 190.
    layout.buttonCap = std::clamp(0.4 * screenHeight, 190.0, 290.0);
    // At 700 wide and 800 high the room is 672 * 0.48 - 32 = 290.56, so the cap of 290 decides; at
    // 600 wide it is 242.56 and the room decides.
    const double room = (layout.wide ? (innerWidth - kStageColumnGap) * 0.48 : innerWidth) - 32;
    layout.preferredSide = std::min(room, layout.buttonCap);
    layout.controlHeight = layout.preferredSide + 32;
    layout.columnWidth = layout.wide ? (innerWidth - kStageColumnGap) / 2 : innerWidth;
    return layout;
}

ShellLayout shellLayoutFor(double windowWidth) {
    if (windowWidth < kSideNavigationFrom) return {};
    return {true, windowWidth >= kLargeSideNavigationFrom ? 188.0 : 154.0};
}

bool showsTaglineStrip(double windowWidth) { return windowWidth >= kSideNavigationFrom; }

namespace {
constexpr std::array<std::string_view, 3> kDestinations{"/dashboard", "/shop", "/profile"};
}

int destinationIndexOf(std::string_view location) {
    for (std::size_t i = 0; i < kDestinations.size(); ++i)
        if (location.starts_with(kDestinations[i])) return static_cast<int>(i);
    return 0;
}

std::string_view destinationRoute(int index) {
    if (index < 0 || index >= static_cast<int>(kDestinations.size())) return kDestinations[0];
    return kDestinations[static_cast<std::size_t>(index)];
}

std::string shellTitleSuffix(std::string_view localeName) {
    // Without a separator find_first_of gives npos and substr keeps the whole name, so "zh" and
    // "zh_Hant_TW" both yield "zh".
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_-"));
    return language == "zh" ? " \u52a0\u901f" : "  VPN";
}

LogLineTone logLineToneOf(std::string_view line) {
    // The order of the tests decides, not the place in the line: a line with "[W]" before "[E]" is
    // still an error.
    if (line.find("[E]") != std::string_view::npos) return LogLineTone::error;
    if (line.find("[W]") != std::string_view::npos) return LogLineTone::warning;
    if (line.find("[D]") != std::string_view::npos || line.find("[V]") != std::string_view::npos)
        return LogLineTone::debug;
    return LogLineTone::plain;
}

bool isChosenNode(bool isAutoNode, std::string_view label) {
    return !isAutoNode && !label.empty() && label != "Auto";
}

std::string_view statusChipMessage(TunnelStatus status) {
    switch (status) {
        case TunnelStatus::Stopped:
            return "statusStoppedCaps";
        case TunnelStatus::Started:
            return "statusConnectedCaps";
        case TunnelStatus::Starting:
            return "statusConnectingCaps";
        case TunnelStatus::Stopping:
            return "statusDisconnectingCaps";
        case TunnelStatus::Invalid:
        case TunnelStatus::Unknown:
            break;
    }
    return {};
}

// Swings between 0.6 and 1.0: a pulse of 0.25 gives about 1.0, one of 0.75 about 0.6.
double failedPulseOpacity(double pulse) { return 0.8 + 0.2 * std::sin(2 * 3.14159 * pulse); }

std::string localeTagOf(std::string_view localeName) {
    std::string tag(localeName);
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

}  // namespace app
