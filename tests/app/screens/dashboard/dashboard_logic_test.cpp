// The dashboard's pure rules: the visual state of a status, the orb's layout,
// decode widths and ring shapes, the membership dates and the failure ticket's body.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "app/screens/dashboard/connect_dates.h"
#include "app/screens/dashboard/connect_failure_ticket.h"
#include "app/screens/dashboard/orb_geometry.h"
#include "app/screens/dashboard/visual_state.h"
#include "base/timers.h"
#include "tests/support/wait.h"

namespace {

using app::BrandConnectionVisualState;
using S = BrandConnectionVisualState;
// Stands for a box that sets no limit in that direction.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// The busy flag matters only for a settled status: STARTED while busy looks like disconnecting,
// and STOPPED while busy looks like connecting. STARTING and STOPPING look the same either way.
// Unknown or empty text is treated like STOPPED, and lower case is accepted.
TEST(VisualState, StatusAndBusyFlagGiveTheLook) {
    struct Case {
        const char* status;
        bool busy;
        S expected;
    } cases[] = {
        {"STARTING", false, S::connecting},    {"STARTING", true, S::connecting},
        {"STOPPING", false, S::disconnecting}, {"STOPPING", true, S::disconnecting},
        {"STARTED", false, S::connected},      {"STARTED", true, S::disconnecting},
        {"started", false, S::connected},      {"STOPPED", false, S::disconnected},
        {"STOPPED", true, S::connecting},      {"INVALID", false, S::disconnected},
        {"whatever", true, S::connecting},     {"", false, S::disconnected},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::statusToVisualState(app::tunnelStatusFromText(c.status), c.busy), c.expected)
            << c.status << " busy=" << c.busy;
}

// The text form carries the type name as a prefix, while the picture path uses the bare state
// name.
TEST(VisualState, NamesFormTextsAndPicturePaths) {
    EXPECT_EQ(app::visualStateText(S::connected), "BrandConnectionVisualState.connected");
    EXPECT_EQ(app::statusImagePath(S::connected), "assets/status_connected.png");
    EXPECT_EQ(app::statusImagePath(S::disconnecting), "assets/status_disconnecting.png");
}

// The width is side times ratio, rounded up to a multiple of 128 and capped at 1254. So 290 at
// ratio 2 is 580 and becomes 640; 576 at 2 is 1152, exactly nine steps, and stays; 577 at 2 is
// 1154, whose next step of 1280 is over the cap.
TEST(OrbGeometry, DecodeWidthsRoundUpToClassesOf128) {
    struct Case {
        double side, ratio;
        int width;
    } cases[] = {{160, 1, 256},  {160, 2, 384},  {290, 2, 640}, {600, 2, 1254}, {700, 2, 1254},
                 {576, 2, 1152}, {577, 2, 1254}, {50, 1, 128},  {128, 1, 128},  {128.1, 1, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(app::orbImageCacheWidth(c.side, c.ratio), c.width) << c.side << "@" << c.ratio;
}

// The arguments are the wanted side, the box's width and height, and the window's width. The orb
// needs 32 beyond its side, so a box 250 wide leaves 218 and one 200 high leaves 168. A width of
// 150 would leave 118, and the floor of 160 takes over.
TEST(OrbGeometry, SideFollowsTheBoxButNeverDropsBelow160) {
    EXPECT_EQ(app::layoutStatusOrb(300, 250, kUnbounded, 390).side, 218);
    EXPECT_EQ(app::layoutStatusOrb(300, 150, kUnbounded, 390).side, 160);
    EXPECT_EQ(app::layoutStatusOrb(300, 400, 200, 390).side, 168);
    // An unbounded or unreadable width takes the window's.
    EXPECT_EQ(app::layoutStatusOrb(400, kUnbounded, kUnbounded, 300).side, 268);
    // NaN makes every ordered comparison false, so a plain minimum could let it through into the
    // layout; it has to be recognised and replaced, giving 300 − 32 = 268 here.
    EXPECT_EQ(app::layoutStatusOrb(400, std::nan(""), kUnbounded, 300).side, 268);
    // The extent is the side plus 16 on both edges: 290 + 32.
    EXPECT_EQ(app::layoutStatusOrb(290, 1000, kUnbounded, 390).extent, 322);
}

// The boundary belongs to the large class: 239.9 is still small and 240 is already large. The
// window of 1000 is wide enough not to shrink either side, so the wanted side alone decides.
TEST(OrbGeometry, SizeClassChangesAt240) {
    const app::OrbLayout small = app::layoutStatusOrb(239.9, kUnbounded, kUnbounded, 1000);
    EXPECT_EQ(small.captionBase, 17);
    EXPECT_EQ(small.badgeDiameter, 36);
    const app::OrbLayout large = app::layoutStatusOrb(240, kUnbounded, kUnbounded, 1000);
    EXPECT_EQ(large.captionBase, 20);
    EXPECT_EQ(large.badgeDiameter, 40);
    // The badge straddles the orb's lower edge (16 + side) and ends 13 below it.
    EXPECT_EQ(large.badgeTop, 240 + 29 - 40);
    EXPECT_EQ(large.badgeTop + large.badgeDiameter, 16 + 240 + 13);
}

// A radius of 145 belongs to an orb 290 across. The circles lie at fixed distances outside it: 5
// for the inner, 10 for the outer and 16 for the dashed one. When idle the phase of 0.3 has no
// effect and no arc is made.
TEST(OrbGeometry, RingCirclesDashesAndTheBusyArc) {
    const double r = 145;
    const app::OrbRingGeometry idle = app::orbRingGeometry(r, false, 0.3);
    EXPECT_EQ(idle.outerRadius, 155);
    EXPECT_EQ(idle.innerRadius, 150);
    EXPECT_EQ(idle.dashRadius, 161);
    EXPECT_FALSE(idle.busyArc.has_value());
    // One dash is fitted per 9 units of circumference, rounded down: 2π × 161 is about 1011.6,
    // which gives 112 dashes. Spreading those evenly over the full turn leaves no odd gap where
    // the circle closes.
    const auto n = static_cast<std::size_t>(std::floor(2 * kPi * 161 / 9));
    ASSERT_EQ(idle.dashes.size(), n);
    EXPECT_DOUBLE_EQ(idle.dashes[0].start, 0);
    EXPECT_DOUBLE_EQ(idle.dashes[1].start, 2 * kPi / static_cast<double>(n));
    // A sweep is an angle, so multiplying by the radius turns it back into a length along the
    // circle.
    EXPECT_DOUBLE_EQ(idle.dashes[0].sweep * idle.dashRadius, 4);  // dashes 4 long
    // The dashed circle touches the control's square (side + 32 across).
    EXPECT_EQ(idle.dashRadius, (2 * r + 32) / 2);

    const app::OrbRingGeometry busy = app::orbRingGeometry(r, true, 0);
    ASSERT_TRUE(busy.busyArc.has_value());
    EXPECT_EQ(busy.busyArc->radius, 155);
    EXPECT_DOUBLE_EQ(busy.busyArc->sweep, kPi / 2);
    // At phase 0 the arc is centred on twelve o'clock (−π/2 in screen angles).
    EXPECT_DOUBLE_EQ(busy.busyArc->start + busy.busyArc->sweep / 2, -kPi / 2);
    // One unit of phase is a whole turn, so a quarter moves the start by π/2 and leaves the sweep
    // alone.
    const app::OrbRingGeometry quarter = app::orbRingGeometry(r, true, 0.25);
    EXPECT_DOUBLE_EQ(quarter.busyArc->start - busy.busyArc->start, kPi / 2);
}

TEST(ConnectDates, ZonesAreKeptAndZonelessTextsAreUtc) {
    testsupport::VirtualTime time;
    EXPECT_FALSE(app::parseDateAsUtc("").has_value());
    EXPECT_FALSE(app::parseDateAsUtc("not a date").has_value());
    EXPECT_EQ(app::parseDateAsUtc("2030-01-02T03:04:05")->toIso8601(), "2030-01-02T03:04:05.000Z");
    // The offset is applied and not dropped: 03:04:05 at two hours ahead of UTC is 01:04:05.
    EXPECT_EQ(app::parseDateAsUtc("2030-01-02T03:04:05+02:00")->toIso8601(), "2030-01-02T01:04:05.000Z");

    const std::string past = base::UtcTime::fromEpochMs(base::Timers::instance().wallMs() - 1000).toIso8601();
    const std::string future =
        base::UtcTime::fromEpochMs(base::Timers::instance().wallMs() + 1000).toIso8601();
    EXPECT_TRUE(app::isPastTime(past));
    EXPECT_FALSE(app::isPastTime(future));
    // A missing or unreadable date is not in the past. BackendAccount::isMembershipLapsed decides
    // the opposite way for the same input, so the two cannot stand in for each other.
    EXPECT_FALSE(app::isPastTime(std::nullopt));
    EXPECT_FALSE(app::isPastTime(std::string("garbage")));
    // One millisecond more than the distance to the date, so the result does not hang on how an
    // exact tie is decided.
    time.advance(std::chrono::milliseconds(1001));
    EXPECT_TRUE(app::isPastTime(future));
}

TEST(ConnectFailureTicket, BodyOfASignedOutUserWithoutDeviceInformation) {
    EXPECT_EQ(app::connectFailureTicketBody(std::nullopt, std::nullopt, "2030-01-02T03:04:05.678"),
              "User Email: Not logged in\n"
              "Timestamp: 2030-01-02T03:04:05.678\n"
              "Device: Device information unavailable\n"
              "\n"
              "This ticket was automatically created when the service failed to start after user clicked "
              "Connect.\n");
}

// The line takes only name and system, so the serial stays out of the ticket. Cutting at the first
// blank line compares just the three header lines.
TEST(ConnectFailureTicket, DeviceLineReadsNameAndSystem) {
    const app::DeviceInfo device{{"name", "Mac14,2"}, {"serial", "ABC"}, {"system", "macos 14.5"}};
    const std::string body = app::connectFailureTicketBody(device, std::string("a@b.test"), "T");
    EXPECT_EQ(body.substr(0, body.find("\n\n")),
              "User Email: a@b.test\nTimestamp: T\nDevice: Mac14,2, macos 14.5");
    // Empty device information differs from none at all: each absent key gets its own placeholder,
    // instead of the single line used when there is no information.
    const std::string sparse = app::connectFailureTicketBody(app::DeviceInfo{}, std::nullopt, "T");
    EXPECT_NE(sparse.find("\nDevice: Unknown, Unknown OS\n"), std::string::npos);
}

// Both an empty answer and an exception from the submit come back as false, so the caller has one
// result to test and nothing to catch.
TEST(ConnectFailureTicket, CreatedOnlyWhenTheSubmitGivesATicket) {
    std::string subject;
    auto created = [out = &subject](std::string s, std::string) -> QCoro::Task<base::Json> {
        *out = s;
        co_return base::Json{{"id", 7}};
    };
    auto empty = [](std::string, std::string) -> QCoro::Task<base::Json> { co_return base::Json::object(); };
    auto refused = [](std::string, std::string) -> QCoro::Task<base::Json> {
        // The co_return below is never reached, but it makes the lambda a coroutine. Without it
        // the exception would leave the call itself instead of travelling inside the task.
        throw std::runtime_error("Support request failed");
        co_return base::Json();
    };
    EXPECT_TRUE(testsupport::run(app::createConnectFailureTicket(std::nullopt, created, std::nullopt)));
    EXPECT_EQ(subject, "Cannot connect to the service");
    EXPECT_FALSE(testsupport::run(app::createConnectFailureTicket(std::nullopt, empty, std::nullopt)));
    EXPECT_FALSE(testsupport::run(app::createConnectFailureTicket(std::nullopt, refused, std::nullopt)));
}

}  // namespace
