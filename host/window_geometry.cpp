/*
 * Works at full precision and rounds only the results; with a known screen, contentSize() never
 * comes out narrower than quarterScreenContentMinSize().
 */
#include "host/window_geometry.h"

#include <algorithm>
#include <cmath>

namespace host {

double roundHalfAway(double value) {
    // The largest double below 0.5: adding 0.5 itself would round 0.49999999999999994 up.
    return std::trunc(value + std::copysign(0.49999999999999994, value));
}

namespace {

Size rounded(Size size) { return {roundHalfAway(size.width), roundHalfAway(size.height)}; }

}  // namespace

Size quarterScreenContentMinSize(const std::optional<ScreenFrames>& screen) {
    if (!screen || screen->visibleFrame.width <= 0 || screen->visibleFrame.height <= 0)
        return rounded(kContentFloor);
    const double visibleWidth = screen->visibleFrame.width;
    const double visibleHeight = screen->visibleFrame.height;
    const double a = visibleWidth * 0.5;
    const double b = visibleHeight * 0.5 * kGoldenRatio;
    // The larger candidate wins: 1920 x 1000 gives 960 and 809, so the minimum is 960 x 593.
    const double m = a <= b ? b : a;
    double w = std::max(kContentFloor.width, m);
    if (w > visibleWidth) w = visibleWidth;
    double h = w / kGoldenRatio;
    // Usable height outranks the floor: 1000 x 400 starts from 720 x 445 and ends at 647 x 400.
    if (h > visibleHeight) {
        h = visibleHeight;
        w = visibleHeight * kGoldenRatio;
    }
    return rounded({w, h});
}

Size contentSize(const std::optional<ScreenFrames>& screen) {
    if (!screen) return kNoScreenContentSize;
    // Solves height times height times ratio = a third of the area: 1920 x 1080 gives 1058 x 654.
    const double h =
        std::sqrt(screen->frame.width * screen->frame.height / kScreenAreaDivisor / kGoldenRatio);
    Size size{h * kGoldenRatio, h};
    if (kContentFloor.width > size.width) size = kContentFloor;
    const Size minimum = quarterScreenContentMinSize(screen);
    // Compared by width alone; the height is derived again to keep the ratio.
    if (minimum.width > size.width) size = {minimum.width, minimum.width / kGoldenRatio};
    return rounded(size);
}

Point centredOrigin(const Rect& visibleFrame, Size content) {
    return {visibleFrame.x + visibleFrame.width * 0.5 - content.width * 0.5,
            visibleFrame.y + visibleFrame.height * 0.5 - content.height * 0.5};
}

}  // namespace host
