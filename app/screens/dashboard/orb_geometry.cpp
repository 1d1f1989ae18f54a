/*
 * Computes the orb's numbers from plain inputs, with no state kept between calls. The layout fits
 * the side to the box and derives the caption, badge and outer square from it; the other two
 * functions take a side or radius and give the picture's decode width and the ring's shapes.
 */
#include "app/screens/dashboard/orb_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {
constexpr double kMinSide = 160;
constexpr double kMargin = 32;
constexpr double kLargeFrom = 240;

bool bounded(double v) { return std::isfinite(v); }
}  // namespace

OrbLayout layoutStatusOrb(double preferredSide, double maxWidth, double maxHeight, double windowWidth) {
    const double width = bounded(maxWidth) ? maxWidth : windowWidth;
    double side = std::min(preferredSide, width - kMargin);
    if (bounded(maxHeight)) side = std::min(side, maxHeight - kMargin);
    // Applied last so the minimum wins over both bounds: a 150 wide box gives 118, raised to 160.
    side = std::max(side, kMinSide);
    OrbLayout out;
    out.side = side;
    out.extent = side + kMargin;
    const bool large = side >= kLargeFrom;
    out.captionBase = large ? 20 : 17;
    out.badgeDiameter = large ? 40 : 36;
    // Straddles the orb's lower edge (at side + 16) and ends 13 below it.
    out.badgeTop = side + 29 - out.badgeDiameter;
    return out;
}

int orbImageCacheWidth(double side, double devicePixelRatio) {
    const auto n = static_cast<long long>(std::ceil(side * devicePixelRatio));
    // For example, side 200 at ratio 1.5 needs 300, which rounds up to 384.
    const long long w = ((n + 127) / 128) * 128;
    return static_cast<int>(std::clamp<long long>(w, 128, 1254));
}

OrbRingGeometry orbRingGeometry(double radius, bool busy, double phase) {
    constexpr double pi = std::numbers::pi;
    OrbRingGeometry g;
    g.outerRadius = radius + 10;
    g.innerRadius = radius + 5;
    g.dashRadius = radius + 16;
    // About one dash per 9 units, each 4 long. Rounding down and spreading evenly closes the
    // circle without a seam: radius 104 gives dash radius 120 and 83 dashes.
    const auto n = static_cast<int>(std::floor(2 * pi * g.dashRadius / 9));
    g.dashes.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int j = 0; j < n; ++j) g.dashes.push_back({g.dashRadius, 2 * pi * j / n, 4 / g.dashRadius});
    if (busy) g.busyArc = RingArc{g.outerRadius, 2 * pi * phase - 3 * pi / 4, pi / 2};
    return g;
}

}  // namespace app
