/*
 * Turns a window measurement into scale factors, and design sizes into sizes for that window. The
 * ResponsiveMetrics constructor classes the window by width, divides it by the reference size of
 * that class and clamps the result to layoutScale_, on which most scaling methods build. The free
 * functions forward to one process-wide instance. initResponsiveMetrics replaces that instance,
 * raises the revision and then signals each MetricsObject, so sizes read earlier have to be read
 * again.
 */
#include "app/foundation/ui/responsive_metrics.h"

#include <algorithm>
#include <optional>

namespace app {

namespace {

struct Size {
    double width;
    double height;
};

// Mobile and tablet swap their sides in landscape; desktop has one reference for both
// orientations.
Size referenceSize(DeviceType type, ScreenOrientation orientation) {
    const bool landscape = orientation == ScreenOrientation::landscape;
    switch (type) {
        case DeviceType::mobile:
            return landscape ? Size{844, 390} : Size{390, 844};
        case DeviceType::tablet:
            return landscape ? Size{1194, 834} : Size{834, 1194};
        case DeviceType::desktop:
            break;
    }
    return {1440, 900};
}

double clampLayoutScale(DeviceType type, double scale) {
    switch (type) {
        case DeviceType::mobile:
            return std::clamp(scale, 0.85, 1.3);
        case DeviceType::tablet:
            return std::clamp(scale, 0.9, 1.5);
        case DeviceType::desktop:
            break;
    }
    return std::clamp(scale, 0.8, 2.0);
}

}  // namespace

// The limits belong to the upper class: 600 is a tablet, 1200 a desktop. Only width counts, so an
// 844 x 390 window is a tablet in landscape, and its scale min(844/1194, 390/834) = 0.47 is
// clamped to 0.9.
DeviceType deviceTypeForWidth(double w) {
    if (w < 600) return DeviceType::mobile;
    if (w < 1200) return DeviceType::tablet;
    return DeviceType::desktop;
}

// The edges at 600 and 1200 have to match deviceTypeForWidth: compact, small and medium are then
// mobile, large and xlarge tablet, xxlarge desktop.
ScreenSize screenSizeForWidth(double w) {
    if (w < 360) return ScreenSize::compact;
    if (w < 412) return ScreenSize::small;
    if (w < 600) return ScreenSize::medium;
    if (w < 840) return ScreenSize::large;
    if (w < 1200) return ScreenSize::xlarge;
    return ScreenSize::xxlarge;
}

// A square window counts as portrait. The class and orientation have to be known before the body
// picks the reference size.
ResponsiveMetrics::ResponsiveMetrics(const MetricsInput& input)
    : in_(input),
      orientation_(input.width > input.height ? ScreenOrientation::landscape : ScreenOrientation::portrait),
      deviceType_(deviceTypeForWidth(input.width)),
      screenSize_(screenSizeForWidth(input.width)) {
    const Size reference = referenceSize(deviceType_, orientation_);
    widthScale_ = in_.width / reference.width;
    heightScale_ = in_.height / reference.height;
    // Desktop follows the width alone, so a low, wide window keeps its scale. The others take the
    // tighter side: 320 x 568 gives min(0.82, 0.67), which the clamp lifts to 0.85.
    const double scale = isDesktop() ? widthScale_ : std::min(widthScale_, heightScale_);
    layoutScale_ = clampLayoutScale(deviceType_, scale);
    unit_ = std::min(in_.width, in_.height) / 100;
}

double ResponsiveMetrics::scaledSize(double x) const {
    // Desktop bypasses the clamp of layoutScale_: at a width of 3600 the factor is 2.5, not 2.0.
    if (isDesktop()) return x * in_.width / 1440;
    if (mobileLandscape()) return x * layoutScale_ * 0.9;
    return x * layoutScale_;
}

double ResponsiveMetrics::scaledFontSize(double x) const {
    double base = layoutScale_;
    if (isDesktop())
        base = layoutScale_ * 1.1;
    else if (isMobile())
        base = std::clamp(in_.width / 390, 0.85, 1.0);
    // x must not be negative, or the bounds of std::clamp would be reversed. On a 1920 x 1080
    // desktop the base is 1.33 * 1.1 = 1.47, so 14 stops at 16.8.
    const double size = std::clamp(base * x, 0.8 * x, 1.2 * x);
    // Text views apply the user's scale afterwards; past 1.2 it is taken back out
    // so the rendered size stops at 1.2 times the clamped size.
    const double t = in_.textScaleFactor;
    // With size 14 and t = 1.5 this returns 11.2, which the text view renders as 16.8, that is 1.2
    // * 14.
    return t > 1.2 ? size * 1.2 / t : size;
}

double ResponsiveMetrics::scaledFontSizeWithTextScale(double x, double maxScale) const {
    if (isDesktop()) return scaledFontSize(x);
    // maxScale must be at least 1.0 for std::clamp. A text scale below 1 does not shrink the
    // result.
    return scaledFontSize(x) * std::clamp(in_.textScaleFactor, 1.0, maxScale);
}

double ResponsiveMetrics::scaledIconSize(double x) const {
    double a = layoutScale_;
    if (screenSize_ == ScreenSize::compact)
        a = layoutScale_ * 0.85;
    else if (screenSize_ == ScreenSize::small)
        a = layoutScale_ * 0.9;
    // The reductions multiply: a compact landscape window at scale 0.85 reaches 0.85 * 0.85 * 0.85
    // = 0.61, and the lower bound below lifts it to 0.7.
    if (mobileLandscape()) a *= 0.85;
    if (isDesktop()) return std::clamp(a * x, 0.8 * x, 1.5 * x);
    return std::clamp(a * x, 0.7 * x, 1.2 * x);
}

// Desktop insets never fall below the design value: at width 1200, 24 scales to 20 and is put back
// to 24. In mobile landscape the 0.8 comes on top of the 0.9 in scaledSize.
Insets ResponsiveMetrics::scaledAllInsets(double x) const {
    double v = scaledSize(x);
    if (isDesktop())
        v = std::max(v, x);
    else if (mobileLandscape())
        v *= 0.8;
    return {v, v, v, v};
}

Insets ResponsiveMetrics::scaledSymmetricInsets(double horizontal, double vertical) const {
    double h = scaledSize(horizontal);
    double v = scaledSize(vertical);
    if (mobileLandscape()) {
        h *= 0.9;
        v *= 0.7;
    } else if (isDesktop()) {
        h = std::max(h, horizontal);
        v = std::max(v, vertical);
    }
    return {h, v, h, v};
}

Insets ResponsiveMetrics::scaledOnlyInsets(double left, double top, double right, double bottom) const {
    return {scaledSize(left), scaledSize(top), scaledSize(right), scaledSize(bottom)};
}

// A negative size stands for "not given", while 0 is a real size and yields no gap. The default is
// a share of the shorter side: 15.6 for a 390 wide phone in portrait.
double ResponsiveMetrics::computeSectionGap(double size) const {
    if (size >= 0) return scaledSize(size);
    if (isDesktop()) return 24;
    return isTablet() ? unit_ * 5 : unit_ * 4;
}

namespace {

struct ProcessMetrics {
    ResponsiveMetrics metrics;
    int revision = 0;
};

ProcessMetrics& processMetrics() {
    static ProcessMetrics m;
    return m;
}

// Every MetricsObject hears of a new measurement through this one notifier.
class MetricsNotifier : public QObject {
    Q_OBJECT
signals:
    void metricsChanged();
};

// Never deleted, so it outlives every MetricsObject connected to it.
MetricsNotifier& notifier() {
    static auto* n = new MetricsNotifier;
    return *n;
}

}  // namespace

void initResponsiveMetrics(const MetricsInput& input) {
    ProcessMetrics& m = processMetrics();
    // Metrics and revision change before the signal, because bindings read them again while it is
    // being delivered.
    m.metrics = ResponsiveMetrics(input);
    ++m.revision;
    emit notifier().metricsChanged();
}

// The reference is to the stored instance itself, so its values change at the next
// initResponsiveMetrics.
const ResponsiveMetrics& responsiveMetrics() { return processMetrics().metrics; }

double scaledSize(double x) { return responsiveMetrics().scaledSize(x); }
double scaledFontSize(double x) { return responsiveMetrics().scaledFontSize(x); }
double smallFontSize() { return responsiveMetrics().smallFontSize(); }
double bodyFontSize() { return responsiveMetrics().bodyFontSize(); }
double scaledFontSizeWithTextScale(double x, double maxScale) {
    return responsiveMetrics().scaledFontSizeWithTextScale(x, maxScale);
}
double scaledIconSize(double x) { return responsiveMetrics().scaledIconSize(x); }
Insets scaledAllInsets(double x) { return responsiveMetrics().scaledAllInsets(x); }
Insets scaledSymmetricInsets(double horizontal, double vertical) {
    return responsiveMetrics().scaledSymmetricInsets(horizontal, vertical);
}
Insets scaledOnlyInsets(double left, double top, double right, double bottom) {
    return responsiveMetrics().scaledOnlyInsets(left, top, right, bottom);
}
double computeSectionGap(double size) { return responsiveMetrics().computeSectionGap(size); }

MetricsObject::MetricsObject(QObject* parent) : QObject(parent) {
    connect(&notifier(), &MetricsNotifier::metricsChanged, this, &MetricsObject::metricsChanged);
}

int MetricsObject::revision() const { return processMetrics().revision; }

}  // namespace app

#include "responsive_metrics.moc"
