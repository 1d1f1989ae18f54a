/*
 * Pins how three time readers treat a missing zone, an offset, a long fraction and unreadable
 * text. parseUtcTime and tryParseDate differ on text without a zone: the first takes it as UTC,
 * the second as local wall time. The second's result keeps that choice in its utc flag, and the
 * text it writes ends in Z just when the flag is set.
 */
#include "app/api/models/model_time.h"

#include <gtest/gtest.h>

#include "tests/support/wait.h"

namespace {

const base::UtcTime kTen = base::UtcTime::fromCivil(2024, 5, 1, 10, 0, 0);

TEST(ParseUtcTime, ZoneLessIsUtcAndAnOffsetIsHonoured) {
    struct Case {
        const char* text;
        std::optional<base::UtcTime> expected;
    };
    // The readable rows at a whole second name one instant: 18:00 at +08:00 and 05:30 at -04:30
    // are both 10:00 UTC.
    const Case cases[] = {
        {"2024-05-01T10:00:00", kTen},
        {"2024-05-01 10:00:00", kTen},
        {"2024-05-01T10:00:00Z", kTen},
        {"2024-05-01T10:00:00z", kTen},
        {"2024-05-01T18:00:00+08:00", kTen},
        {"2024-05-01T05:30:00-0430", kTen},
        {"2024-05-01T10:00:00.123456Z", base::UtcTime::fromEpochMicros(kTen.epochMicros() + 123456)},
        {"2024-05-01", std::nullopt},  // a zone needs a time part
        {"2024-02-30T10:00:00", std::nullopt},
        {"2024-05-01T25:00:00", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::parseUtcTime(c.text), c.expected) << c.text;
}

TEST(TryParseDate, ZoneLessIsLocalWallTimeWrittenBackAsRead) {
    auto local = app::tryParseDate("2024-05-01T10:00:00");
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->utc);
    EXPECT_EQ(local->toIso8601(), "2024-05-01T10:00:00.000");
    // The test runs at +05:30.
    EXPECT_EQ(local->instant(), base::UtcTime::fromCivil(2024, 5, 1, 4, 30, 0));

    auto zoned = app::tryParseDate("2024-05-01T12:00:00+02:00");
    ASSERT_TRUE(zoned);
    EXPECT_TRUE(zoned->utc);
    EXPECT_EQ(zoned->toIso8601(), "2024-05-01T10:00:00.000Z");

    EXPECT_EQ(app::tryParseDate("2024-05-01")->toIso8601(), "2024-05-01T00:00:00.000");
    EXPECT_FALSE(app::tryParseDate("not a date"));
}

TEST(ParseTicketTime, CutsLongFractionsAndNeverFails) {
    testsupport::VirtualTime time;
    // Digits past the microsecond are cut, not rounded: .123456789 gives .123456, where rounding
    // would give .123457. A fraction of .5 is written with three digits.
    EXPECT_EQ(app::parseTicketTime("2024-05-01T10:00:00.123456789Z")->toIso8601(),
              "2024-05-01T10:00:00.123456Z");
    EXPECT_EQ(app::parseTicketTime("2024-05-01T10:00:00.5")->toIso8601(), "2024-05-01T10:00:00.500");
    // An unreadable time is none, never made up as now.
    for (const char* bad : {"", "garbage", "2024-13-01T00:00:00Z"})
        EXPECT_EQ(app::parseTicketTime(bad), std::nullopt) << bad;
    EXPECT_EQ(app::DateTime::nowUtc().toIso8601(), "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(app::DateTime::nowLocal().toIso8601(), "2026-01-01T05:30:00.000");
}

}  // namespace
