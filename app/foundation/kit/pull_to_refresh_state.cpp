/*
 * Follows one finger's drag from the top of the content and turns it into a pull length, then
 * animates that length once the finger lets go. A pointer arms the pull, moves it, and on release
 * either starts a refresh or lets the band close. Settle and spinner share one frame timer, which
 * updateTimer() runs only while either is active. A refresh lasts from startRefresh() until the
 * closing settle begun by finishRefresh() has ended, so pointer presses and moves are ignored
 * until the band is shut.
 */
#include "app/foundation/kit/pull_to_refresh_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app::kit {

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

QColor blend(const QColor& a, const QColor& b, double t) {
    t = clamp01(t);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// One coordinate of a cubic Bézier from (0,0) to (1,1).
double bezier(double p1, double p2, double s) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

}  // namespace

// Both ends are returned exactly, so a finished settle gets a factor of 1 and not a bisection's
// near miss.
double easeOutCubic(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Solve x(s) = t by bisection, then read y(s).
    double lo = 0, hi = 1;
    // x(s) rises steadily from 0 to 1, so halving always closes in on the one s; 40 halvings leave
    // an interval of 2^-40.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        if (bezier(0.215, 0.355, mid) < t)
            lo = mid;
        else
            hi = mid;
    }
    return bezier(0.61, 1.0, (lo + hi) / 2);
}

PullToRefreshState::PullToRefreshState(QObject* parent) : QObject(parent) {}

// Stays at 1 for pulls between kThreshold and kMaxPull: a pull of 60 gives 0.5, and both 120 and
// 160 give 1.
double PullToRefreshState::progress() const { return clamp01(pull_ / kThreshold); }

void PullToRefreshState::setLogoThreshold(double v) {
    if (v == logoThreshold_) return;
    logoThreshold_ = v;
    emit changed();
}

QString PullToRefreshState::hintText() const {
    if (refreshing_) return QStringLiteral("Refreshing...");
    return progress() >= 1.0 ? QStringLiteral("Release to refresh") : QStringLiteral("Pull to refresh");
}

double PullToRefreshState::hintOpacity() const { return refreshing_ ? 1.0 : std::min(0.9 * progress(), 0.9); }

double PullToRefreshState::logoScale() const { return refreshing_ ? 1.0 : 0.5 + 0.5 * progress(); }

double PullToRefreshState::logoOpacity() const { return refreshing_ ? 1.0 : 0.4 + 0.6 * progress(); }

// The spinner makes one full turn per period, while a pull turns the logo by at most half a
// radian, about 28.6 degrees.
double PullToRefreshState::logoRotation() const {
    const double radians = refreshing_ ? spinner_ * 2 * std::numbers::pi : progress() / 2;
    return radians * 180 / std::numbers::pi;
}

QColor PullToRefreshState::glowColor(const QColor& primary, const QColor& secondary,
                                     const QColor& tertiary) const {
    return refreshing_ ? blend(primary, secondary, spinner_) : blend(primary, tertiary, progress());
}

void PullToRefreshState::pointerDown(int id, double y) {
    if (refreshing_) return;
    activePointer_ = id;
    start_ = y;
    pulling_ = false;
    emit changed();
}

void PullToRefreshState::pointerMove(int id, double y) {
    if (refreshing_ || activePointer_ != id) return;
    // Travel counts from the press until the pull arms: pressed at 200, it arms at 211 but not at
    // 210. From then on it counts from 211, so the band opens from 0 without a jump of the arming
    // travel.
    if (!pulling_ && atTop_ && y > start_ + kArmingTravel) {
        // The pull starts at 0 from the point where it armed.
        pulling_ = true;
        start_ = y;
        settling_ = false;  // a band still closing from the last pull follows the finger again
        updateTimer();
        emit changed();
    }
    if (!pulling_) return;
    const double d = y - start_;
    if (d > 0) {
        // Half the travel past the arming point: 100 gives a pull of 50, 240 reaches the
        // threshold, and beyond 320 the band stays at 160.
        pull_ = std::clamp(kPullPerTravel * d, 0.0, kMaxPull);
        emit changed();
    }
}

void PullToRefreshState::pointerUp(int id) {
    if (activePointer_ != id) return;
    activePointer_.reset();
    if (!pulling_) return;
    pulling_ = false;
    if (pull_ >= kThreshold)
        startRefresh();
    else if (pull_ > 0)
        settlePull(0, false);
    emit changed();
}

// Unlike a release, a cancelled pointer never starts a refresh, however far the pull went.
void PullToRefreshState::pointerCancel(int id) {
    if (activePointer_ != id) return;
    activePointer_.reset();
    pulling_ = false;
    if (pull_ > 0 && !refreshing_) settlePull(0, false);
    emit changed();
}

void PullToRefreshState::reportScrollOffset(double offset) {
    const bool top = offset <= 0;
    if (top == atTop_) return;
    atTop_ = top;
    emit changed();
}

void PullToRefreshState::startRefresh() {
    refreshing_ = true;
    settlePull(kHeldPull, false);
    spinning_ = true;
    spinStartMs_ = base::Timers::instance().monotonicMs();
    spinner_ = 0;
    updateTimer();
    emit changed();
    // Emitted last, so that a handler calling finishRefresh() at once finds the refresh fully set
    // up and its closing settle is not overwritten.
    emit refreshRequested();
}

void PullToRefreshState::finishRefresh() {
    // A second call while the band is closing must not start that settle over.
    if (!refreshing_ || settleEndsRefresh_) return;
    spinning_ = false;
    spinner_ = 0;
    settlePull(0, true);
    emit changed();
}

// Starts from the current pull_, so a settle can replace one still under way, as when a reload
// ends before the band has reached its held height.
void PullToRefreshState::settlePull(double target, bool endsRefresh) {
    settling_ = true;
    settleEndsRefresh_ = endsRefresh;
    settleFrom_ = pull_;
    settleTo_ = target;
    settleStartMs_ = base::Timers::instance().monotonicMs();
    // With 16 ms frames the 25th falls at 400 ms, the end of the settle.
    frames_.cancel();  // frames from the settle's start: the last one lands on its end
    updateTimer();
}

void PullToRefreshState::updateTimer() {
    if (!settling_ && !spinning_) {
        frames_.cancel();
        return;
    }
    if (!frames_)
        frames_ = base::Timers::instance().periodic(base::Millis(kFrameMs), this, [this] { onFrame(); });
}

void PullToRefreshState::onFrame() {
    const std::int64_t now = base::Timers::instance().monotonicMs();
    if (settling_) {
        const double t = clamp01(static_cast<double>(now - settleStartMs_) / kSettleMs);
        pull_ = settleFrom_ + easeOutCubic(t) * (settleTo_ - settleFrom_);
        if (t >= 1) {
            settling_ = false;
            // Only the settle begun by finishRefresh() carries this flag; the one to the held
            // height leaves the refresh on.
            if (settleEndsRefresh_) {
                settleEndsRefresh_ = false;
                refreshing_ = false;
            }
        }
    }
    // The phase comes from the elapsed time, so late frames do not slow it: 1500 ms after the
    // start it is 300 / 1200 = 0.25.
    if (spinning_) spinner_ = static_cast<double>((now - spinStartMs_) % kSpinnerPeriodMs) / kSpinnerPeriodMs;
    updateTimer();
    emit changed();
}

}  // namespace app::kit
