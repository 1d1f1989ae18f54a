#pragma once
// The main window's geometry from its screen, as pure functions: a third of the
// screen's area in the golden ratio, never smaller than a floor, with a minimum
// size of about a quarter of the usable area. Sizes in device-independent
// pixels, width first.
#include <optional>

namespace host {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A screen's full frame and the part windows may use (without bars and docks).
struct ScreenFrames {
    Rect frame;
    Rect visibleFrame;
};

// Written as this decimal on purpose: the sizes below follow from it exactly.
inline constexpr double kGoldenRatio = 1.61803398875;
inline constexpr Size kContentFloor{720.0, 444.98447189989537};
inline constexpr Size kNoScreenContentSize{460.0, 830.0};
inline constexpr double kScreenAreaDivisor = 3.0;

// To the nearest whole number, halves away from zero.
double roundHalfAway(double value);

// The minimum content size for a screen (none: the rounded floor).
Size quarterScreenContentMinSize(const std::optional<ScreenFrames>& screen);

// The content size for a screen; without one, kNoScreenContentSize.
Size contentSize(const std::optional<ScreenFrames>& screen);

// The window origin that centres `content` in the visible frame.
Point centredOrigin(const Rect& visibleFrame, Size content);

}  // namespace host
