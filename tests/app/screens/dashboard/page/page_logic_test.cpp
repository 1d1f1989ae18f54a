// The elapsed-time ticker on the virtual clock and the layout rules on numbers.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "app/screens/dashboard/page/dashboard_layout.h"
#include "app/screens/dashboard/page/elapsed_time_ticker.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// Checks the dashboard's rules without a window: plain functions are given numbers or texts and
// their results compared, often from a table of cases around a limit. The ticker is the one object
// with state. Its tests create the virtual time before it, so that its timers run on that clock
// and move only when a test advances it. The layout and text tests share nothing and can run in
// any order.
TEST(ElapsedTime, FormatsHoursMinutesSecondsWithoutWrappingHours) {
    struct Case {
        std::optional<std::int64_t> ms;
        const char* text;
    };
    // Part seconds are cut, so 999 ms is still zero. Hours run past 24: 26 h and 7 s read
    // "26:00:07". A negative time counts as zero, while no time at all gives a dash.
    for (const Case& c :
         {Case{std::nullopt, "\u2014"}, Case{0, "00:00:00"}, Case{999, "00:00:00"},
          Case{(3 * 3600 + 4 * 60 + 5) * 1000LL, "03:04:05"}, Case{(26 * 3600 + 7) * 1000LL, "26:00:07"},
          Case{100 * 3600 * 1000LL, "100:00:00"}, Case{-5, "00:00:00"}})
        EXPECT_EQ(app::formatElapsedTime(c.ms), c.text) << (c.ms ? *c.ms : -1);
}

TEST(ElapsedTime, CountsFromActivationRedrawsEachSecondAndRestartsAfterOff) {
    testsupport::VirtualTime time;
    time.advance(50'000ms);  // the clock is not at zero when the ticker starts
    app::ElapsedTimeTicker ticker;
    QSignalSpy redraws(&ticker, &app::ElapsedTimeTicker::textChanged);
    EXPECT_EQ(ticker.text(), QString::fromUtf8("\u2014"));
    EXPECT_FALSE(ticker.redrawPending());

    ticker.setActive(true);
    EXPECT_EQ(ticker.text(), "00:00:00");
    EXPECT_TRUE(ticker.redrawPending());
    // Activation may signal a change of its own, so the count starts afresh here and holds only
    // the three ticks.
    redraws.clear();
    time.advance(3s);
    EXPECT_EQ(redraws.count(), 3) << "one redraw per second";
    // With the 3 s already counted this makes 3 h 4 min 5 s.
    time.advance(std::chrono::hours(3) + 4min + 2s);
    EXPECT_EQ(ticker.text(), "03:04:05");

    ticker.setActive(true);  // the same value keeps the running clock
    EXPECT_EQ(ticker.text(), "03:04:05");

    ticker.setActive(false);
    EXPECT_EQ(ticker.text(), QString::fromUtf8("\u2014"));
    EXPECT_FALSE(ticker.redrawPending());
    redraws.clear();
    time.advance(5s);
    EXPECT_EQ(redraws.count(), 0) << "no timer while inactive";

    ticker.setActive(true);
    EXPECT_EQ(ticker.text(), "00:00:00") << "the count restarts from zero";
    time.advance(std::chrono::hours(26) + 7s);
    EXPECT_EQ(ticker.text(), "26:00:07");
}

TEST(ElapsedTime, ATickerThatIsGoneLeavesNoTimer) {
    testsupport::VirtualTime time;
    auto ticker = std::make_unique<app::ElapsedTimeTicker>();
    ticker->setActive(true);
    // Compared with the count after the ticker is gone instead of with zero, so other timers on
    // the clock do not matter.
    const std::size_t withTicker = time.timers().pending();
    ticker.reset();
    EXPECT_LT(time.timers().pending(), withTicker);
    time.advance(3s);  // nothing left to fire
}

TEST(StageLayout, TwoColumnsFromInnerWidth600AndTheOrbCappedBy40PercentOfTheHeight) {
    // 40 percent of 900 is 360, over the upper limit of 290. The control is 32 higher than the
    // orb: 290 + 32 = 322. One column takes the full width.
    const app::StageLayout narrow = app::stageLayoutFor(599, 900);
    EXPECT_FALSE(narrow.wide);
    EXPECT_DOUBLE_EQ(narrow.buttonCap, 290);  // 360 clamped
    EXPECT_DOUBLE_EQ(narrow.preferredSide, 290);
    EXPECT_DOUBLE_EQ(narrow.controlHeight, 322);
    EXPECT_DOUBLE_EQ(narrow.columnWidth, 599);

    const app::StageLayout wide = app::stageLayoutFor(600, 900);
    EXPECT_TRUE(wide.wide);
    // Of 600, 28 is taken off and 572 is left: half of it is the 286 column. The orb gets 572 *
    // 0.48 - 32 = 242.56, which is below the cap of 290 and so stands.
    EXPECT_DOUBLE_EQ(wide.preferredSide, (600 - 28) * 0.48 - 32);
    EXPECT_DOUBLE_EQ(wide.columnWidth, 286);

    struct Case {
        double width, height, cap, side;
    };
    // Heights 300, 600 and 2000 give 120, 240 and 800, held between 190 and 290. At width 200 the
    // width decides instead: 200 - 32 = 168. A height of 100 still leaves the orb 190, so the
    // lower limit can exceed the height itself.
    for (const Case& c : {Case{1200, 300, 190, 190}, Case{1200, 600, 240, 240}, Case{1200, 2000, 290, 290},
                          Case{200, 2000, 290, 168}, Case{3000, 100, 190, 190}}) {
        const app::StageLayout s = app::stageLayoutFor(c.width, c.height);
        EXPECT_DOUBLE_EQ(s.buttonCap, c.cap) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(s.preferredSide, c.side) << c.width << "x" << c.height;
        EXPECT_LE(s.preferredSide, s.buttonCap);
    }
}

TEST(ShellLayout, SideNavigationFrom820At154And188From1061) {
    struct Case {
        double width;
        bool side;
        double sideWidth;
        bool tagline;
    };
    // 819.5 shows that the width is compared as it is: rounded to 820 it would already get the
    // side navigation.
    for (const Case& c :
         {Case{390, false, 0, false}, Case{819, false, 0, false}, Case{819.5, false, 0, false},
          Case{820, true, 154, true}, Case{1060, true, 154, true}, Case{1061, true, 188, true},
          Case{1440, true, 188, true}}) {
        const app::ShellLayout s = app::shellLayoutFor(c.width);
        EXPECT_EQ(s.sideNavigation, c.side) << c.width;
        EXPECT_DOUBLE_EQ(s.sideWidth, c.sideWidth) << c.width;
        EXPECT_EQ(app::showsTaglineStrip(c.width), c.tagline) << c.width;
    }
}

TEST(ShellLayout, DestinationsByLocationPrefix) {
    EXPECT_EQ(app::destinationIndexOf("/dashboard"), 0);
    EXPECT_EQ(app::destinationIndexOf("/shop"), 1);
    // The query after the path does not matter. An unknown or empty location counts as the
    // dashboard, and so does an index out of range, such as 7.
    EXPECT_EQ(app::destinationIndexOf("/profile?showLoginGuide=true"), 2);
    EXPECT_EQ(app::destinationIndexOf("/wallet"), 0);
    EXPECT_EQ(app::destinationIndexOf(""), 0);
    EXPECT_EQ(app::destinationRoute(1), "/shop");
    EXPECT_EQ(app::destinationRoute(7), "/dashboard");
}

TEST(ShellLayout, TitleSuffixIsChineseForEitherChineseAndVpnOtherwise) {
    for (const char* zh : {"zh", "zh_SG", "zh_Hant", "zh-TW"})
        EXPECT_EQ(app::shellTitleSuffix(zh), " \u52a0\u901f") << zh;
    // "zu" guards against a match on the first letter alone. This suffix starts with two spaces,
    // the Chinese one with a single space.
    for (const char* other : {"en", "de", "ar", "", "zu"})
        EXPECT_EQ(app::shellTitleSuffix(other), "  VPN") << other;
}

TEST(DashboardRules, LogTonesChosenNodeChipsAndPulse) {
    using T = app::LogLineTone;
    EXPECT_EQ(app::logLineToneOf("[W] retry [E] failed"), T::error)
        << "[E] is tested first, wherever it stands";
    EXPECT_EQ(app::logLineToneOf("x [W] slow"), T::warning);
    EXPECT_EQ(app::logLineToneOf("[D] dial"), T::debug);
    EXPECT_EQ(app::logLineToneOf("[V] bytes"), T::debug);
    EXPECT_EQ(app::logLineToneOf("[I] up"), T::plain);

    // A node counts as chosen only when automatic choice is off and the label is neither empty nor
    // "Auto".
    EXPECT_FALSE(app::isChosenNode(false, "Auto"));
    EXPECT_FALSE(app::isChosenNode(false, ""));
    EXPECT_FALSE(app::isChosenNode(true, "JP"));
    EXPECT_TRUE(app::isChosenNode(false, "JP"));

    EXPECT_EQ(app::statusChipMessage(app::tunnelStatusFromText("started")), "statusConnectedCaps");
    EXPECT_EQ(app::statusChipMessage(app::tunnelStatusFromText("STOPPED")), "statusStoppedCaps");
    EXPECT_EQ(app::statusChipMessage(app::tunnelStatusFromText("STARTING")), "statusConnectingCaps");
    EXPECT_EQ(app::statusChipMessage(app::tunnelStatusFromText("STOPPING")), "statusDisconnectingCaps");
    // A status text that is not known gives an empty message, so the chip has no key to look up.
    EXPECT_EQ(app::statusChipMessage(app::tunnelStatusFromText("PAUSED")), "");

    // The pulse swings by 0.2 around 0.8: it starts in the middle, peaks at 1.0 after a quarter of
    // the cycle and is lowest, 0.6, at three quarters.
    EXPECT_NEAR(app::failedPulseOpacity(0), 0.8, 1e-6);
    EXPECT_NEAR(app::failedPulseOpacity(0.25), 1.0, 1e-5);
    EXPECT_NEAR(app::failedPulseOpacity(0.75), 0.6, 1e-5);
    EXPECT_EQ(app::localeTagOf("zh_Hant_TW"), "zh-Hant-TW");
}

}  // namespace
