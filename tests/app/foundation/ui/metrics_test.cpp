/*
 * Checks how a window's width, height and text scale become a device class, a layout scale and the
 * sizes drawn from it. Most tests build a ResponsiveMetrics for one window and compare its answers
 * with values worked out by hand. The last test uses the process-wide measurement instead, which
 * the free functions and MetricsObject both read.
 */
#include <gtest/gtest.h>

#include "app/foundation/ui/responsive_metrics.h"

namespace {

using app::DeviceType;
using app::Insets;
using app::MetricsInput;
using app::ResponsiveMetrics;
using app::ScreenSize;

TEST(Metrics, ClassificationByWidth) {
    struct Case {
        double width;
        DeviceType type;
        ScreenSize size;
    };
    // The rows sit on both sides of each limit, and a limit belongs to the class above it: 359.9
    // is compact, 360 is small.
    const Case cases[] = {
        {320, DeviceType::mobile, ScreenSize::compact},   {359.9, DeviceType::mobile, ScreenSize::compact},
        {360, DeviceType::mobile, ScreenSize::small},     {411, DeviceType::mobile, ScreenSize::small},
        {412, DeviceType::mobile, ScreenSize::medium},    {599, DeviceType::mobile, ScreenSize::medium},
        {600, DeviceType::tablet, ScreenSize::large},     {839, DeviceType::tablet, ScreenSize::large},
        {840, DeviceType::tablet, ScreenSize::xlarge},    {1199, DeviceType::tablet, ScreenSize::xlarge},
        {1200, DeviceType::desktop, ScreenSize::xxlarge}, {2880, DeviceType::desktop, ScreenSize::xxlarge},
    };
    for (const Case& c : cases) {
        const ResponsiveMetrics m(MetricsInput{c.width, 700});
        EXPECT_EQ(m.deviceType(), c.type) << c.width;
        EXPECT_EQ(m.screenSize(), c.size) << c.width;
        // The three flags add up as 0 or 1, so a sum of 1 means exactly one is set.
        EXPECT_EQ(m.isMobile() + m.isTablet() + m.isDesktop(), 1) << c.width;
    }
}

TEST(Metrics, Desktop1440x900) {
    const ResponsiveMetrics m(MetricsInput{1440, 900});
    EXPECT_DOUBLE_EQ(m.layoutScale(), 1.0);
    EXPECT_DOUBLE_EQ(m.scaledSize(10), 10);
    // Text gets a further 1.1 on desktop: 14 x 1.0 x 1.1 = 15.4.
    EXPECT_NEAR(m.scaledFontSize(14), 15.4, 1e-9);
    EXPECT_DOUBLE_EQ(m.computeSectionGap(), 24);
    EXPECT_DOUBLE_EQ(m.computeSectionGap(10), 10);
}

TEST(Metrics, Desktop2880x1800) {
    const ResponsiveMetrics m(MetricsInput{2880, 1800});
    // The window is twice 1440 x 900 both ways, so plain sizes double with no cap, unlike text and
    // icons below.
    EXPECT_DOUBLE_EQ(m.scaledSize(10), 20);
    EXPECT_NEAR(m.scaledFontSize(10), 12, 1e-9);  // 22 clamped to 1.2 x
    EXPECT_NEAR(m.scaledIconSize(10), 15, 1e-9);  // 20 clamped to 1.5 x
}

TEST(Metrics, Phone390x844) {
    const ResponsiveMetrics m(MetricsInput{390, 844});
    EXPECT_EQ(m.screenSize(), ScreenSize::small);
    EXPECT_DOUBLE_EQ(m.layoutScale(), 1.0);
    EXPECT_NEAR(m.scaledFontSize(14), 14, 1e-9);
    // Icons shrink by 0.9 here although the layout scale is 1.0 and text keeps its size.
    EXPECT_NEAR(m.scaledIconSize(20), 18, 1e-9);
    // A unit is a hundredth of the 390 width, and the default gap below is four units: 4 x 3.9 =
    // 15.6.
    EXPECT_NEAR(m.unit(), 3.9, 1e-9);
    EXPECT_NEAR(m.computeSectionGap(), 15.6, 1e-9);
}

TEST(Metrics, SmallPhoneClampsTheScale) {
    const ResponsiveMetrics m(MetricsInput{320, 568});
    EXPECT_EQ(m.screenSize(), ScreenSize::compact);
    // Against 390 x 844 the ratios are about 0.82 and 0.67; both lie under the phone floor of
    // 0.85, which wins.
    EXPECT_DOUBLE_EQ(m.layoutScale(), 0.85);
    EXPECT_NEAR(m.scaledFontSize(14), 11.9, 1e-9);
    EXPECT_NEAR(m.scaledIconSize(20), 20 * 0.85 * 0.85, 1e-9);
}

TEST(Metrics, WideLandscapeIsATablet) {
    const ResponsiveMetrics m(MetricsInput{844, 390});
    EXPECT_EQ(m.deviceType(), DeviceType::tablet);
    EXPECT_NEAR(m.widthScale(), 844.0 / 1194, 1e-12);
    EXPECT_NEAR(m.heightScale(), 390.0 / 834, 1e-12);
    // The smaller ratio, about 0.47, is raised to the tablet floor of 0.9.
    EXPECT_DOUBLE_EQ(m.layoutScale(), 0.9);
    EXPECT_NEAR(m.scaledSize(10), 9, 1e-9) << "no mobile landscape damping";
}

TEST(Metrics, LandscapeTablet700x500) {
    const ResponsiveMetrics m(MetricsInput{700, 500});
    EXPECT_NEAR(m.widthScale(), 0.586, 1e-3);
    EXPECT_NEAR(m.heightScale(), 0.600, 1e-3);
    EXPECT_DOUBLE_EQ(m.layoutScale(), 0.9);
    EXPECT_NEAR(m.computeSectionGap(), 25, 1e-9);
}

TEST(Metrics, MobileLandscapeDamping) {
    // 590 x 400: mobile, landscape, reference 844 x 390.
    const ResponsiveMetrics m(MetricsInput{590, 400});
    ASSERT_TRUE(m.isMobile());
    EXPECT_DOUBLE_EQ(m.layoutScale(), 0.85);  // min(0.699, 1.026) clamped
    // The factors stack up: 10 x 0.85 = 8.5, then 0.9 for landscape gives 7.65. Insets shrink
    // again from there: 6.12 on all sides, or 6.885 across and 5.355 down for the symmetric ones.
    EXPECT_NEAR(m.scaledSize(10), 10 * 0.85 * 0.9, 1e-9);
    EXPECT_NEAR(m.scaledAllInsets(10).left, 10 * 0.85 * 0.9 * 0.8, 1e-9);
    const Insets sym = m.scaledSymmetricInsets(10, 10);
    EXPECT_NEAR(sym.left, 10 * 0.85 * 0.9 * 0.9, 1e-9);
    EXPECT_NEAR(sym.top, 10 * 0.85 * 0.9 * 0.7, 1e-9);
    EXPECT_NEAR(m.scaledIconSize(20), 20 * 0.85 * 0.85, 1e-9);
}

TEST(Metrics, TextScaleIsCappedOnPhones) {
    const ResponsiveMetrics m(MetricsInput{390, 844, 1.5});
    // A text scale of 1.5 brings the base down to 14 x 0.8 = 11.2; the explicit 1.3 then
    // multiplies that to 14.56. On desktop the explicit factor changes nothing.
    EXPECT_NEAR(m.scaledFontSize(14), 11.2, 1e-9);
    EXPECT_NEAR(m.scaledFontSizeWithTextScale(14, 1.3), 11.2 * 1.3, 1e-9);
    const ResponsiveMetrics desktop(MetricsInput{1440, 900, 1.5});
    EXPECT_NEAR(desktop.scaledFontSizeWithTextScale(14, 1.3), desktop.scaledFontSize(14), 1e-9);
}

TEST(Metrics, DesktopInsetsNeverFallBelowTheGivenValues) {
    const ResponsiveMetrics m(MetricsInput{1300, 800});
    const Insets sym = m.scaledSymmetricInsets(16, 8);
    EXPECT_DOUBLE_EQ(sym.left, 16);
    EXPECT_DOUBLE_EQ(sym.top, 8);
    EXPECT_DOUBLE_EQ(m.scaledAllInsets(16).right, 16);
    // This one may shrink: 16 x 1300 / 1440 = 14.444, where the two calls above hold at 16.
    EXPECT_NEAR(m.scaledOnlyInsets(16).left, 14.444, 1e-3);
    EXPECT_DOUBLE_EQ(m.scaledOnlyInsets(16).top, 0);
}

TEST(Metrics, ProcessWideValuesFollowTheLastMeasurement) {
    app::MetricsObject qml;
    // Compared as a difference, because the counter belongs to the process and may already have
    // moved.
    const int before = qml.revision();
    app::initResponsiveMetrics({390, 844});
    EXPECT_NEAR(app::bodyFontSize(), 14, 1e-9);
    app::initResponsiveMetrics({2880, 1800});
    EXPECT_DOUBLE_EQ(app::scaledSize(10), 20);
    EXPECT_EQ(qml.revision(), before + 2);
    EXPECT_DOUBLE_EQ(qml.scaledSize(10), 20);
}

}  // namespace
