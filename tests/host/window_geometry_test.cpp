/*
 * Checks the arithmetic that turns a screen's full and visible frames into a minimum content size,
 * an opening content size and a centred origin. The minimum starts from half the visible width and
 * the content from a third of the full screen's area, both with a width to height ratio near 1.618
 * and a floor of 720 x 445. The minimum is then held to the visible height, and the content is
 * widened where the minimum exceeds it.
 */
#include "host/window_geometry.h"

#include <gtest/gtest.h>

namespace {

using host::Rect;
using host::ScreenFrames;
using host::Size;

struct ScreenCase {
    double width, height, visibleWidth, visibleHeight;
    Size minimum, content;
};

TEST(WindowGeometry, SizesFollowTheScreen) {
    // For 1920 x 1080 the minimum is 960 wide and 960 / 1.618 = 593 high. A third of the area is
    // 691200, and the square root of 691200 * 1.618 gives the content width of 1058.
    const ScreenCase cases[] = {
        {1920, 1080, 1920, 1055, {960, 593}, {1058, 654}},    {1440, 900, 1440, 875, {720, 445}, {836, 517}},
        {1024, 640, 1024, 615, {720, 445}, {720, 445}},  // a third of the area is under the floor
        {800, 600, 800, 400, {647, 400}, {720, 445}},    // the minimum bows to the visible height
        {3840, 2160, 3840, 2135, {1920, 1187}, {2115, 1307}},
    };
    for (const auto& c : cases) {
        const ScreenFrames frames{Rect{0, 0, c.width, c.height},
                                  Rect{0, 25, c.visibleWidth, c.visibleHeight}};
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(host::quarterScreenContentMinSize(frames), c.minimum);
        EXPECT_EQ(host::contentSize(frames), c.content);
    }
}

TEST(WindowGeometry, NoScreenOrAnEmptyVisibleFrame) {
    // The two fallbacks are separate: without a screen the content is narrower than the minimum.
    EXPECT_EQ(host::contentSize(std::nullopt), (Size{460, 830}));
    EXPECT_EQ(host::quarterScreenContentMinSize(std::nullopt), (Size{720, 445}));
    EXPECT_EQ(host::quarterScreenContentMinSize(ScreenFrames{Rect{0, 0, 1920, 1080}, Rect{0, 0, 0, 1055}}),
              (Size{720, 445}));
    EXPECT_EQ(host::quarterScreenContentMinSize(ScreenFrames{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, -3}}),
              (Size{720, 445}));
}

TEST(WindowGeometry, MinimumWiderThanTheThirdWidensTheContent) {
    // A tall narrow screen: the third of the area is narrower than half the visible width.
    const ScreenFrames frames{Rect{0, 0, 3000, 700}, Rect{0, 0, 3000, 700}};
    // Half the width would need a height of 927, so the height stops at 700 and the width becomes
    // 700 * 1.618 = 1133. The third alone would be only about 1064 wide.
    EXPECT_EQ(host::quarterScreenContentMinSize(frames), (Size{1133, 700}));
    EXPECT_EQ(host::contentSize(frames), (Size{1133, 700}));
}

TEST(WindowGeometry, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(host::roundHalfAway(2.5), 3);
    EXPECT_EQ(host::roundHalfAway(-2.5), -3);
    // Adding 0.5 to this value gives exactly 1.0 in double arithmetic, so rounding by floor(x +
    // 0.5) would return 1.
    EXPECT_EQ(host::roundHalfAway(0.49999999999999994), 0);
    EXPECT_EQ(host::roundHalfAway(444.98447189989537), 445);
    EXPECT_EQ(host::roundHalfAway(647.2135955), 647);
}

TEST(WindowGeometry, CentresInTheVisibleFrame) {
    // Across, (1920 - 1058) / 2 = 431. Down, 25 + (1055 - 654) / 2 = 225.5, and the half is kept.
    EXPECT_EQ(host::centredOrigin(Rect{0, 25, 1920, 1055}, Size{1058, 654}), (host::Point{431, 225.5}));
    // A frame that starts at x 1920 shifts the result: 1920 + (1440 - 836) / 2 = 2222.
    EXPECT_EQ(host::centredOrigin(Rect{1920, 0, 1440, 875}, Size{836, 517}), (host::Point{2222, 179}));
}

}  // namespace
