/*
 * Checks the small helpers that the screens build on: tap throttling, money, time and date text,
 * entrance animations, scroll physics, language and locale codes, and device details. Many tests
 * walk a table of inputs and expected results, and some of those tables depend on the order of
 * their rows. The throttle, the currency texts and the device reader keep their state outside the
 * tests, so tests that change it put it back. Where the present time matters, a virtual clock is
 * installed that moves only when the test advances it.
 */
#include <gtest/gtest.h>

#include <QString>

#include "app/foundation/app_locale.h"
#include "app/foundation/date_text.h"
#include "app/foundation/edge_damped_scroll_physics.h"
#include "app/foundation/entrance_animation.h"
#include "app/foundation/errors.h"
#include "app/foundation/language_names.h"
#include "app/foundation/money_text.h"
#include "app/foundation/platform_info.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/utc_time_text.h"
#include "tests/support/wait.h"

using namespace std::chrono_literals;
using base::UtcTime;

namespace {

// The throttle remembers keys beyond a single test, so it is reset on both sides: before, to drop
// what other tests left, and after, so that times of this virtual clock do not leak out.
struct TapThrottleTest : ::testing::Test {
    testsupport::VirtualTime time;
    void SetUp() override { app::resetTapThrottle(); }
    void TearDown() override { app::resetTapThrottle(); }
    // Moves the monotonic clock to `ms` since the test began.
    void at(std::int64_t ms) { time.advance(base::Millis(ms - time.timers().monotonicMs())); }
};

TEST_F(TapThrottleTest, AcceptsOncePerWindowAndKey) {
    struct Tap {
        std::int64_t atMs;
        const char* key;
        base::Millis window;
        bool accepted;
    };
    // Rows run in order against shared state, so their times may not decrease. The last three pin
    // the edge of the window: after the tap accepted at 1000, one at 1999 is 999 ms later and
    // refused, while one at 2000 has waited exactly 1000 ms and passes.
    const Tap taps[] = {
        {0, "login_button", 500ms, true},
        {300, "login_button", 500ms, false},
        {600, "login_button", 500ms, true},    // 600 ms after the first accepted tap
        {600, "product_card_1", 500ms, true},  // other keys never throttle each other
        {600, "product_card_2", 500ms, true},
        {1000, "resend_code_button", 1000ms, true},
        {1999, "resend_code_button", 1000ms, false},
        {2000, "resend_code_button", 1000ms, true},
    };
    for (const Tap& tap : taps) {
        at(tap.atMs);
        EXPECT_EQ(app::throttleTap(tap.key, tap.window), tap.accepted) << tap.key << " at " << tap.atMs;
    }
}

// Taps come every 400 ms with the default window. The tap at 400 is refused, and the one at 800
// passes because it is measured from 0. If a refused tap counted as the latest, each gap would be
// 400 ms and steady tapping would be blocked for good.
TEST_F(TapThrottleTest, SuppressedTapDoesNotMoveTheKeysTime) {
    std::vector<bool> accepted;
    for (int i = 0; i < 6; ++i) {
        at(i * 400);
        accepted.push_back(app::throttleTap("support_submit_x"));
    }
    EXPECT_EQ(accepted, (std::vector<bool>{true, false, true, false, true, false}));
}

// The wall clock goes back an hour while the monotonic clock runs on by 600 ms. Measured by wall
// time, the second tap would seem to lie before the first and the button could stay dead for about
// an hour.
TEST_F(TapThrottleTest, WallClockSetBackDoesNotBlockTaps) {
    EXPECT_TRUE(app::throttleTap("verify_code_button"));
    time.timers().shiftWall(-1h);
    at(600);
    EXPECT_TRUE(app::throttleTap("verify_code_button"));
}

TEST(MoneyText, FormatsCentsWithTheCurrencyPrefix) {
    // Amounts are in cents. The minus sign stands after the prefix, and thousands are not grouped:
    // 123456 gives A$1234.56.
    const std::pair<double, const char*> cases[] = {
        {0, "A$0.00"}, {5, "A$0.05"}, {-250, "A$-2.50"}, {123456, "A$1234.56"}, {99999999, "A$999999.99"},
    };
    for (const auto& [cents, text] : cases) EXPECT_EQ(app::formatMoneyText(cents), text) << cents;
    EXPECT_EQ(app::formatUsdMoneyText(1999), "US$19.99");

    // For each currency the label comes first and then the prefix. The prefix carries its own
    // space, as the formatter puts nothing between it and the number.
    app::setCurrencyTexts("澳元", "澳元 ", "美元", "美元 ");
    EXPECT_EQ(app::formatMoneyText(1234), "澳元 12.34");
    EXPECT_EQ(app::formatUsdMoneyText(1234), "美元 12.34");
    EXPECT_EQ(app::audLabel(), "澳元");
    // The texts are shared by the whole process, so later tests would format in Chinese without
    // this.
    app::setCurrencyTexts("AUD", "A$", "USD", "US$");
}

// One table serves both parsers: where `expected` is none, parseUtcTime throws and
// parseIsoUtcOrNull answers none.
struct TimeCase {
    const char* text;
    std::optional<UtcTime> expected;  // none: malformed
};

// Fractions are scaled to microseconds, so ",5" is 500000. An offset is subtracted: 03:04:05+08:00
// is 19:04:05 of the day before, and -0130 gives 04:34:05. A day that does not exist, such as 30
// February, is refused and not rolled over into March.
const TimeCase kTimeCases[] = {
    {"2026-01-02T03:04:05", UtcTime::fromCivil(2026, 1, 2, 3, 4, 5)},  // zone-less is UTC
    {"2026-01-02 03:04:05.250", UtcTime::fromCivil(2026, 1, 2, 3, 4, 5, 250000)},
    {"2026-01-02T03:04:05,5", UtcTime::fromCivil(2026, 1, 2, 3, 4, 5, 500000)},
    {"2026-01-02T03:04", UtcTime::fromCivil(2026, 1, 2, 3, 4)},
    {"2026-01-02T03:04:05Z", UtcTime::fromCivil(2026, 1, 2, 3, 4, 5)},
    {"2026-01-02T03:04:05z", UtcTime::fromCivil(2026, 1, 2, 3, 4, 5)},
    // An offset is honoured, not turned into a malformed text by an appended "Z".
    {"2026-01-02T03:04:05+08:00", UtcTime::fromCivil(2026, 1, 1, 19, 4, 5)},
    {"2026-01-02T03:04:05-0130", UtcTime::fromCivil(2026, 1, 2, 4, 34, 5)},
    {"2026-01-02", std::nullopt},  // a date without a time
    {"2026-02-30T00:00:00", std::nullopt},
    {"2026-01-02T25:00:00", std::nullopt},
    {"yesterday", std::nullopt},
    {"2026-01-02T03:04:05ZZ", std::nullopt},
};

TEST(UtcTimeText, ParseUtcTimeReadsZonesAndRaisesOnMalformedText) {
    for (const TimeCase& c : kTimeCases) {
        SCOPED_TRACE(c.text);
        if (c.expected) {
            EXPECT_EQ(app::parseUtcTime(c.text), *c.expected);
        } else {
            EXPECT_THROW(app::parseUtcTime(c.text), app::FormatException);
        }
    }
}

// Missing or empty text is not malformed here but means now. The virtual clock stands still, so
// both readings are equal.
TEST(UtcTimeText, ParseUtcTimeOfNothingIsNow) {
    testsupport::VirtualTime time;
    EXPECT_EQ(app::parseUtcTime(std::nullopt), UtcTime::now());
    EXPECT_EQ(app::parseUtcTime(""), UtcTime::now());
}

TEST(UtcTimeText, ParseIsoUtcOrNullAnswersNoneInsteadOfRaising) {
    for (const TimeCase& c : kTimeCases) EXPECT_EQ(app::parseIsoUtcOrNull(c.text), c.expected) << c.text;
    // The two parsers differ here: this one answers none for empty or missing text, not the
    // present time.
    EXPECT_EQ(app::parseIsoUtcOrNull(""), std::nullopt);
    EXPECT_EQ(app::parseIsoUtcOrNull(std::nullopt), std::nullopt);
}

TEST(DateText, OneDateFormWithWesternDigitsInEveryLanguage) {
    const UtcTime late = UtcTime::fromCivil(2025, 7, 3, 23, 30);
    EXPECT_EQ(app::dateText(late, app::DateZone::utc), "3/7/2025");
    EXPECT_EQ(app::dateText(UtcTime::fromCivil(2026, 12, 23), app::DateZone::utc), "23/12/2026");
    for (const char* locale : {"en", "ar", "fa", "bn", "my", "zh_Hans", "de"}) {
        SCOPED_TRACE(locale);
        // dateTimeText shows local time, so the expected date is built with the local zone as
        // well. At 23:30 UTC the local day may already be the next one, and a fixed text would
        // fail on some machines.
        const QString shown = QString::fromStdString(app::dateTimeText(late, locale));
        EXPECT_TRUE(
            shown.startsWith(QString::fromStdString(app::dateText(late, app::DateZone::local)) + " · "));
        for (const QChar c : shown) {
            // isDigit() accepts the decimal digits of any script, so Arabic or Bengali digits get
            // in here and then fail the range check.
            if (c.isDigit()) {
                EXPECT_TRUE(c >= u'0' && c <= u'9') << shown.toStdString();
            }
        }
    }
    // The time of day keeps the locale's clock.
    const QString en = QString::fromStdString(app::dateTimeText(late, "en"));
    EXPECT_TRUE(en.contains("AM") || en.contains("PM")) << en.toStdString();
    const QString de = QString::fromStdString(app::dateTimeText(late, "de"));
    EXPECT_FALSE(de.contains("AM") || de.contains("PM")) << de.toStdString();
}

TEST(EntranceAnimation, VariantsKeepTheirTimingsAndAnimations) {
    struct Variant {
        app::EntranceAnimation animation;
        int ms;
        bool fade, slide;
    };
    const Variant variants[] = {
        {app::initEntranceAnimation(), 500, false, false},
        {app::initEntranceAnimationFor800Ms(), 800, true, false},
        {app::initEntranceAnimationFor500Ms(), 500, true, true},
        {app::initEntranceFadeFor500Ms(), 500, true, false},
    };
    for (const Variant& v : variants) {
        EXPECT_EQ(v.animation.controllerMs, v.ms);
        EXPECT_EQ(v.animation.hasFade, v.fade);
        EXPECT_EQ(v.animation.hasSlide, v.slide);
    }
}

// The argument is the progress of the whole controller. The fade runs from 0 to 0.6 and the slide
// from 0.2 to 0.8, so over 500 ms the fade is done at 300 ms while the slide moves from 100 to 400
// ms. Outside its interval each holds its end value.
TEST(EntranceAnimation, FadeAndSlideRunOverTheirIntervals) {
    const app::EntranceAnimation a = app::initEntranceAnimationFor500Ms();
    EXPECT_DOUBLE_EQ(a.fadeAt(0.0), 0.0);
    EXPECT_DOUBLE_EQ(a.fadeAt(0.6), 1.0);
    EXPECT_DOUBLE_EQ(a.fadeAt(1.0), 1.0);
    EXPECT_GT(a.fadeAt(0.3), 0.5);  // ease-out: past half at half time
    EXPECT_DOUBLE_EQ(a.slideOffsetAt(0.0), 0.2);
    EXPECT_DOUBLE_EQ(a.slideOffsetAt(0.2), 0.2);
    EXPECT_DOUBLE_EQ(a.slideOffsetAt(0.8), 0.0);
    EXPECT_LT(a.slideOffsetAt(0.5), 0.2);
    EXPECT_GT(a.slideOffsetAt(0.5), 0.0);

    const app::EntranceAnimation fadeOnly = app::initEntranceAnimationFor800Ms();
    // Without a slide the offset is 0 from the start; the 0.2 of the sliding variant would leave
    // the content displaced.
    EXPECT_DOUBLE_EQ(fadeOnly.slideOffsetAt(0.0), 0.0);

    EXPECT_NEAR(app::buildEntranceFade().valueAt(0.5), 0.5, 1e-9);  // ease-in-out is symmetric
    // An ease-in start lags behind linear progress, an ease-out start runs ahead of it.
    EXPECT_LT(app::buildEntranceFade().valueAt(0.25), 0.25);
    EXPECT_GT(app::buildEaseOutFade().valueAt(0.25), 0.25);
    // The curve may never step back and has to end at exactly 1, or an entrance would jerk or stop
    // short of its place.
    double previous = 0.0;
    for (int i = 1; i <= 20; ++i) {
        const double v = app::kEaseOutCubic.transform(i / 20.0);
        EXPECT_GE(v, previous);
        previous = v;
    }
    EXPECT_DOUBLE_EQ(previous, 1.0);
}

TEST(EdgeDampedScrollPhysics, HalvesDragsPastTheEndsOnly) {
    const app::EdgeDampedScrollPhysics physics;
    struct Case {
        double pixels, offset, expected;
    };
    // The extent runs from 0 to 500. An offset is halved only when it leads further out: at 0, -10
    // becomes -5 but 10 stays 10. Positions already outside, such as -3 and 520, behave like the
    // ends.
    const Case cases[] = {
        {0, -10, -5},  {-3, -10, -5},   {0, 10, 10},      // at the minimum extent
        {500, 10, 5},  {520, 10, 5},    {500, -10, -10},  // at the maximum extent
        {250, 10, 10}, {250, -10, -10},                   // in between
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(physics.applyPhysicsToUserOffset({c.pixels, 0, 500}, c.offset), c.expected)
            << c.pixels << " " << c.offset;
    }
}

TEST(EdgeDampedScrollPhysics, FlingsOnlyWhenTheyCanMove) {
    const app::EdgeDampedScrollPhysics physics;
    // An empty result means that no fling starts: the speed is too low, or the content already
    // lies at the end it would move towards.
    EXPECT_FALSE(physics.createBallisticSimulation({250, 0, 500}, 1.0));  // below the tolerance
    EXPECT_FALSE(physics.createBallisticSimulation({0, 0, 500}, -800));
    EXPECT_FALSE(physics.createBallisticSimulation({500, 0, 500}, 800));
    auto fling = physics.createBallisticSimulation({0, 0, 500}, 800);
    ASSERT_TRUE(fling);
    EXPECT_DOUBLE_EQ(fling->position, 0);
    EXPECT_DOUBLE_EQ(fling->velocity, 800);
}

TEST(LanguageNames, ListsTheAppsLanguagesEnglishFirst) {
    std::string codes;
    for (const auto& entry : app::languageNames) codes += std::string(entry.code) + " ";
    // The order is pinned along with the content, because entries are also reached by index: zh_SG
    // is the fourteenth code, hence index 13 below.
    EXPECT_EQ(codes, "en fil fr de id it jv ms pt es tr vi zh zh_SG bn my km hi ja ko ru ta te th ar fa ur ");
    EXPECT_EQ(app::languageNames[0].name, "English");
    EXPECT_EQ(app::languageNames[13].name, "简体中文(新加坡)");
}

TEST(StoredLocale, ParsesTagsAndReplacesDeprecatedCodes) {
    EXPECT_EQ(app::parseLocaleTag("zh_CN"), (app::StoredLocale{"zh", "CN"}));
    EXPECT_EQ(app::parseLocaleTag("fr"), (app::StoredLocale{"fr", ""}));
    // Only language and region are kept; the third part is dropped.
    EXPECT_EQ(app::parseLocaleTag("sr_RS_latin"), (app::StoredLocale{"sr", "RS"}));
    // Language and region are replaced independently of each other: iw with BU becomes he_MM,
    // while de with FX changes only its region. An empty region leaves no trailing underscore.
    const std::pair<app::StoredLocale, const char*> tags[] = {
        {{"en", ""}, "en"},      {{"zh", "SG"}, "zh_SG"}, {{"iw", "BU"}, "he_MM"}, {{"in", ""}, "id"},
        {{"mo", "ZR"}, "ro_CD"}, {{"jw", ""}, "jv"},      {{"ji", "DD"}, "yi_DE"}, {{"de", "FX"}, "de_FR"},
    };
    for (const auto& [locale, tag] : tags) EXPECT_EQ(app::localeTagOf(locale), tag);
}

TEST(DeviceInfo, MapsTheReadersDetailsAndFallsBackWhenItFails) {
    using app::DeviceDetails;
    using app::DeviceInfo;
    struct Case {
        const char* what;
        app::DeviceDetailsReader reader;
        DeviceInfo expected;
    };
    const DeviceInfo unknown{{"name", "Unknown Device"}, {"serial", "unknown"}, {"system", "unknown"}};
    // The system text is built from the version numbers, 14 and 5 giving "macos 14.5", only when
    // the reader supplies no name of its own. A missing serial falls back alone, while a reader
    // that throws, or none at all, makes every field unknown and lets no exception out.
    const std::vector<Case> cases = {
        {"version numbers only",
         [] {
             return DeviceDetails{"Mac14,2", "GUID-1", 14, 5};
         },
         {{"name", "Mac14,2"}, {"serial", "GUID-1"}, {"system", "macos 14.5"}}},
        {"the system's own name",
         [] {
             return DeviceDetails{"deskbox", "ab12", 12, 0, "Debian GNU/Linux 12 (bookworm)"};
         },
         {{"name", "deskbox"}, {"serial", "ab12"}, {"system", "Debian GNU/Linux 12 (bookworm)"}}},
        {"no serial",
         [] {
             return DeviceDetails{"deskbox", std::nullopt, 0, 0, "Linux"};
         },
         {{"name", "deskbox"}, {"serial", "unknown"}, {"system", "Linux"}}},
        {"a failing reader", []() -> DeviceDetails { throw std::runtime_error("unreadable"); }, unknown},
        {"no reader", {}, unknown},
    };
    for (const Case& c : cases) {
        app::setDeviceDetailsReader(c.reader);
        EXPECT_EQ(app::collectDeviceInfo(), c.expected) << c.what;
    }
    // The reader is shared by the process, so it is cleared for the tests that follow.
    app::setDeviceDetailsReader({});
}

}  // namespace
