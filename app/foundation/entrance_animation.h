#pragma once
// The entrance animation that pages run once at set-up: a controller from 0 to 1
// started at once, with a fade and, in one variant, a slide up from a fifth of
// the element's height. The views take the timings and curves from here.
namespace app {

// A cubic Bezier easing from (0, 0) to (1, 1) through two control points.
struct CubicCurve {
    double x1, y1, x2, y2;
    double transform(double t) const;
};

inline constexpr CubicCurve kEaseOut{0.0, 0.0, 0.58, 1.0};
inline constexpr CubicCurve kEaseInOut{0.42, 0.0, 0.58, 1.0};
inline constexpr CubicCurve kEaseOutCubic{0.215, 0.61, 0.355, 1.0};

// A 0-to-1 animation over part of a controller's run.
struct IntervalAnimation {
    double begin = 0.0;
    double end = 1.0;
    CubicCurve curve = kEaseOut;
    // The value at controller progress `t` (0..1).
    double valueAt(double t) const;
};

struct EntranceAnimation {
    int controllerMs = 500;
    bool hasFade = false;
    bool hasSlide = false;

    static constexpr IntervalAnimation fade{0.0, 0.6, kEaseOut};
    static constexpr IntervalAnimation slide{0.2, 0.8, kEaseOutCubic};
    static constexpr double slideStartOffset = 0.2;  // of the element's own height, below its place

    double fadeAt(double t) const { return hasFade ? fade.valueAt(t) : 1.0; }
    // Vertical offset in element heights: 0.2 at the start, 0 in place.
    double slideOffsetAt(double t) const {
        return hasSlide ? slideStartOffset * (1.0 - slide.valueAt(t)) : 0.0;
    }
};

// Dashboard, profile, account: the controller only.
EntranceAnimation initEntranceAnimation();
// Login: fade over 800 ms.
EntranceAnimation initEntranceAnimationFor800Ms();
// Register, orders, devices: fade and slide over 500 ms.
EntranceAnimation initEntranceAnimationFor500Ms();
// Referral: fade over 500 ms.
EntranceAnimation initEntranceFadeFor500Ms();

// Fades that pages run on controllers of their own (1200 ms, 600 ms).
IntervalAnimation buildEntranceFade();
IntervalAnimation buildEaseOutFade();

}  // namespace app
