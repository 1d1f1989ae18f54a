#pragma once
// The dashboard's and the shell's layout rules on plain numbers, so that they
// are checked without pixels. Widths are logical window pixels, unscaled.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/vpn/channel/tunnel_status.h"

namespace app {

// The connection stage card, from its inner width and the screen height.
struct StageLayout {
    bool wide = false;         // the two columns side by side
    double buttonCap = 0;      // 40 % of the screen height, 190..290
    double preferredSide = 0;  // the orb's preferred side
    double controlHeight = 0;  // the box keyed "dashboard-connection-control"
    double columnWidth = 0;    // each column's width (the whole width when narrow)
};
inline constexpr double kStageWideFrom = 600;
inline constexpr double kStageColumnGap = 28;
StageLayout stageLayoutFor(double innerWidth, double screenHeight);

// The app shell: a side navigation from 820, 154 wide, 188 from 1061; the bottom bar below 820.
struct ShellLayout {
    bool sideNavigation = false;
    double sideWidth = 0;  // 0 with the bottom bar
};
inline constexpr double kSideNavigationFrom = 820;
inline constexpr double kLargeSideNavigationFrom = 1061;
ShellLayout shellLayoutFor(double windowWidth);

// The wide tagline strip at the dashboard's foot.
bool showsTaglineStrip(double windowWidth);

// 0 "/dashboard", 1 "/shop", 2 "/profile", by prefix; anything else 0.
int destinationIndexOf(std::string_view location);
// The route of a destination index; "/dashboard" for one out of range.
std::string_view destinationRoute(int index);

// The suffix after "Kestrune" in the shell's title: " 加速" for Chinese (the
// locale's language code "zh"), "  VPN" for every other language.
std::string shellTitleSuffix(std::string_view localeName);

// The colour of a service-log line by its first tag, tested "[E]", "[W]", "[D]", "[V]".
enum class LogLineTone { error, warning, debug, plain };
LogLineTone logLineToneOf(std::string_view line);

// A node is chosen when not automatic and its label is neither empty nor "Auto".
bool isChosenNode(bool isAutoNode, std::string_view label);

// The catalogue message of a status chip (Stopped, Started, Starting, Stopping);
// empty for any other status, which is shown as its channel text.
std::string_view statusChipMessage(TunnelStatus status);

// The failed status card's opacity at a pulse value 0..1: 0.8 + 0.2 sin(2 pi t).
double failedPulseOpacity(double pulse);

// The region locale tag of a locale name: "zh_Hant_TW" -> "zh-Hant-TW".
std::string localeTagOf(std::string_view localeName);

}  // namespace app
