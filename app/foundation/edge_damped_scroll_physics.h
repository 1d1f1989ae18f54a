#pragma once
// The account page's scroll physics: a drag offset is halved when it is
// negative at the start of the content or positive at its end, and a fling
// stops at the ends.
#include <optional>

namespace app {

struct ScrollMetrics {
    double pixels = 0.0;
    double minScrollExtent = 0.0;
    double maxScrollExtent = 0.0;
};

struct ScrollTolerance {
    double velocity = 1.0 / (0.050 * 3.0);  // logical pixels per second
    double distance = 1e-3;
};

// A fling that slows by friction and stops at the extents.
struct ClampingFling {
    double position;
    double velocity;
    ScrollTolerance tolerance;
};

class EdgeDampedScrollPhysics {
public:
    explicit EdgeDampedScrollPhysics(const EdgeDampedScrollPhysics* parent = nullptr) : parent_(parent) {}

    double applyPhysicsToUserOffset(const ScrollMetrics& position, double offset) const;
    // None when the fling would do nothing: too slow, or pushing against the end it is at.
    std::optional<ClampingFling> createBallisticSimulation(const ScrollMetrics& position, double velocity,
                                                           ScrollTolerance tolerance = {}) const;

private:
    const EdgeDampedScrollPhysics* parent_;
};

}  // namespace app
