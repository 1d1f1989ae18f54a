#pragma once
// The status orb's numbers: its side in the space it gets, the size class of
// its caption and badge, the width its pictures are decoded at, and the shapes
// of the ring around it. Pure functions, so the view only draws them.
#include <optional>
#include <vector>

namespace app {

struct OrbLayout {
    double side = 0;           // diameter of the orb
    double extent = 0;         // the control's square: side + 32
    double captionBase = 0;    // base font size of the caption
    double badgeDiameter = 0;  // the power badge
    double badgeTop = 0;       // the badge's top edge from the top of the square
};

// A bound that is infinite or not a number counts as unbounded; an unbounded
// width takes the window's. Never below 160, even when that overflows the box.
OrbLayout layoutStatusOrb(double preferredSide, double maxWidth, double maxHeight, double windowWidth);

// The decode width of the status pictures: side × ratio rounded up to a multiple
// of 128, within 128..1254 (every width above 1152 becomes 1254).
int orbImageCacheWidth(double side, double devicePixelRatio);

// An arc of a circle around the ring's centre. Angles in radians from three
// o'clock, growing clockwise (screen coordinates).
struct RingArc {
    double radius = 0;
    double start = 0;
    double sweep = 0;
};

struct OrbRingGeometry {
    double outerRadius = 0;  // r + 10: thin, faint, ring colour
    double innerRadius = 0;  // r + 5: thin, fainter, accent colour
    double dashRadius = 0;   // r + 16: the dashed circle
    std::vector<RingArc> dashes;
    std::optional<RingArc> busyArc;  // only while busy: a quarter of the outer circle
};

// r = the orb's radius; phase 0..1 of the busy arc (at 0 centred on twelve o'clock).
OrbRingGeometry orbRingGeometry(double radius, bool busy, double phase);

}  // namespace app
