// The membership state's rules over a real membership cache, in virtual time
// (the wall clock stands at 2026-01-01T00:00:00Z): the usage block and its
// over-quota transition, the cache with its expiry, the expired test, the node
// choice, and the server map.
#include "app/api/membership/membership_state.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "app/api/membership/member_answer.h"
#include "app/api/membership/membership_cache.h"
#include "app/api/membership/server_list.h"
#include "platform/prefs/preference_store.h"
#include "tests/support/wait.h"

using base::Json;

namespace {

// Member order matters, since destruction runs backwards: the cache and the store go before the
// temporary directory that holds the database file, and the virtual clock goes last.
struct MembershipStateTest : ::testing::Test {
    testsupport::VirtualTime time;
    QTemporaryDir dir;
    std::shared_ptr<platform::PreferenceStore> prefs;
    std::unique_ptr<app::MembershipCache> settings;
    app::MembershipState state;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        prefs =
            platform::PreferenceStore::open(std::filesystem::path(dir.path().toStdString()) / "p.db").value();
        settings = openSettings();
    }
    // Each call gives a new cache object over the same open store, so a second one stands for the
    // next start of the application. The callback captures the fixture, so a cache must not
    // outlive it.
    std::unique_ptr<app::MembershipCache> openSettings() {
        return std::make_unique<app::MembershipCache>(
            [this] { return base::Result<std::shared_ptr<platform::PreferenceStore>>(prefs); });
    }

    // The byte count has a fraction on purpose: 2,999,999,999.7 is cut to 2,999,999,999 and then
    // reads as 2 gigabytes. The cap of 5,000,000,000 reads as 5, which shows decimal gigabytes;
    // with units of 2^30 bytes it would be 4.
    static Json usage(bool over, Json allowed = Json::array({"US", "JP"})) {
        return Json{{"month_bytes", 2'999'999'999.7}, {"cap_bytes", 5'000'000'000},
                    {"show_warning", true},           {"over_quota", over},
                    {"allowed_countries", allowed},   {"resets_at", "2026-02-01T00:00:00Z"}};
    }
    // Leaves out "created_at" so that the tests can see how a missing field is treated, and adds
    // "usage" only on request.
    static Json member(std::string status, std::string expiredAt,
                       std::optional<Json> usageMap = std::nullopt) {
        Json d{{"id", 7},
               {"status", status},
               {"expired_at", expiredAt},
               {"updated_at", "2025-12-01T00:00:00Z"},
               {"paid", true}};
        if (usageMap) d["usage"] = *usageMap;
        return d;
    }
};

TEST_F(MembershipStateTest, MemberDataFillsTheBlockMarksTheUserAndCaches) {
    const app::MemberDataOutcome out =
        state.applyMemberData(member("active", "2026-03-01T00:00:00Z", usage(false)), settings.get());
    ASSERT_TRUE(out.mark.has_value());
    EXPECT_TRUE(out.mark->isMember);
    EXPECT_EQ(out.mark->expiredAt, "2026-03-01T00:00:00Z");
    EXPECT_FALSE(out.wentOverQuota);
    EXPECT_EQ(state.usedGigabytes(), 2) << "2,999,999,999 bytes, the remainder dropped";
    EXPECT_EQ(state.capGigabytes(), 5);
    EXPECT_EQ(state.membershipExpiresAt()->toIso8601(), "2026-03-01T00:00:00.000Z");

    const Json& m = *state.membership();
    std::vector<std::string> keys;
    for (const auto& [k, v] : m.items()) keys.push_back(k);
    // "created_at" is listed although the input had none, so the block has a fixed set of keys in
    // a fixed order and is not a copy of the answer.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "status", "expired_at", "created_at", "updated_at",
                                              "paid", "usage"}));
    EXPECT_EQ(m["id"], 7);
    // The fraction is already gone in the stored block, not just in the gigabyte figure.
    EXPECT_EQ(m["usage"]["month_bytes"], 2'999'999'999);
    EXPECT_EQ(settings->cachedMembership(), m);
    EXPECT_EQ(settings->membershipExpiredAt(), "2026-03-01T00:00:00Z");

    // Without "usage" the block is all defaults and over quota stays false.
    const app::MemberDataOutcome bare = state.applyMemberData(member("expired", ""), settings.get());
    // An "expired" status still gives a mark, one that says the user is no member. Only an answer
    // without a status gives no mark at all.
    EXPECT_FALSE(bare.mark->isMember);
    EXPECT_EQ(state.usedGigabytes(), 0);
    EXPECT_FALSE(state.usage().showWarning);
    // The empty expiry clears the March date held from the first answer.
    EXPECT_FALSE(state.membershipExpiresAt().has_value());

    // No status: the block is read, nothing else changes.
    const app::MemberDataOutcome noStatus =
        state.applyMemberData(Json{{"usage", usage(true)}}, settings.get());
    EXPECT_FALSE(noStatus.mark.has_value());
    // The block of the previous call is still in place.
    EXPECT_EQ((*state.membership())["status"], "expired");
}

TEST_F(MembershipStateTest, OnlyANewlyReachedQuotaCountsAsTheTransition) {
    // The transition compares the flag before and after each answer: false to false, then false to
    // true, then true to true, and only the second step counts. Passing no cache updates the state
    // without storing anything.
    EXPECT_FALSE(state.applyMemberData(member("active", "", usage(false)), nullptr).wentOverQuota);
    EXPECT_TRUE(state.applyMemberData(member("active", "", usage(true)), nullptr).wentOverQuota);
    EXPECT_FALSE(state.applyMemberData(member("active", "", usage(true)), nullptr).wentOverQuota)
        << "already over";
    // Passing no usage resets the block to its defaults, so the returned true is the flag from
    // before the call and the next line already sees false.
    EXPECT_TRUE(state.applyUsageQuota(nullptr)) << "answers the previous flag";
    EXPECT_FALSE(state.usage().overQuota);
}

TEST_F(MembershipStateTest, TheCacheIsRestoredByTheNextStartAndItsExpiryDecides) {
    state.applyMemberData(member("active", "2026-03-01T00:00:00Z", usage(true)), settings.get());

    // Only the store connects the two caches, so what the fresh state finds must have been written
    // there.
    auto restarted = openSettings();
    app::MembershipState fresh;
    const std::optional<app::MemberMark> mark = fresh.applyCachedMembership(restarted.get());
    ASSERT_TRUE(mark.has_value());
    EXPECT_TRUE(mark->isMember);
    EXPECT_EQ(fresh.membership(), state.membership());
    // The quota block comes back from the cached membership too, without a new answer from the
    // server.
    EXPECT_TRUE(fresh.usage().overQuota);
    EXPECT_EQ(fresh.membershipExpiresAt(), state.membershipExpiresAt());

    // A cached expiry in the past: no member, and the held expiry stays as it was.
    ASSERT_TRUE(restarted->setCachedMembership(member("active", "2025-12-31T23:59:59Z")).ok());
    const std::optional<app::MemberMark> past = fresh.applyCachedMembership(restarted.get());
    ASSERT_TRUE(past.has_value());
    // The cached status is still "active", but its expiry lies one second before the test clock,
    // and that decides.
    EXPECT_FALSE(past->isMember);
    EXPECT_EQ(past->expiredAt, "2025-12-31T23:59:59Z");
    EXPECT_EQ(fresh.membershipExpiresAt()->toIso8601(), "2026-03-01T00:00:00.000Z");

    app::MembershipState none;
    // Without a cache there is no mark, and the membership stays absent instead of becoming an
    // empty block.
    EXPECT_FALSE(none.applyCachedMembership(nullptr).has_value());
    EXPECT_FALSE(none.membership().has_value());
}

// The test runs with TZ east of UTC (see CMakeLists), where reading a zone-less
// time as local time would put it hours earlier.
TEST_F(MembershipStateTest, ExpiredTestReadsAZoneLessExpiryAsUtc) {
    struct Case {
        std::optional<Json> user;
        bool expired;
    };
    // The clock stands at midnight UTC. "00:30:00" without a zone is half an hour ahead and not
    // expired, while 09:30 at +10:00 is 23:30 UTC on the day before and therefore expired. An
    // empty or unreadable time counts as expired, and so does a missing one as long as the state
    // holds no expiry either.
    const Case cases[] = {
        {Json{{"expired_at", "2026-01-01T00:30:00"}}, false},
        {Json{{"expired_at", "2026-01-01T00:30:00Z"}}, false},
        {Json{{"expired_at", "2026-01-01T09:30:00+10:00"}}, true},
        {Json{{"expired_at", "2025-12-31T23:59:59"}}, true},
        {Json{{"expired_at", ""}}, true},
        {Json{{"expired_at", "soon"}}, true},
        {Json::object(), true},  // nothing held at all
        {std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state.hasMembershipExpired(c.user), c.expired) << (c.user ? c.user->dump() : "no user");

    // Without a user's expiry the held time answers, in ISO 8601 with "Z".
    state.applyMemberData(member("active", "2026-01-02T00:00:00"), nullptr);
    EXPECT_EQ(state.membershipExpiryText(Json::object()), "2026-01-02T00:00:00.000Z");
    // The same empty user counted as expired in the table above; now the held expiry, one day
    // ahead of the clock, answers for it.
    EXPECT_FALSE(state.hasMembershipExpired(Json::object()));
}

TEST_F(MembershipStateTest, NodeChoiceFollowsTheQuota) {
    // The quota situation and the choice made, then the node, the automatic flag and the stored
    // zone expected from them.
    struct Case {
        bool overQuota;
        Json allowed;
        const char* choice;
        const char* node;
        bool automatic;
        std::optional<std::string> stored;
    };
    // "JP_Auto" is reduced to the zone JP. Over quota with only US allowed, JP is replaced by the
    // automatic choice; with the quota not reached, or with JP in the list, the same choice
    // stands. "Smart" means automatic whatever the quota.
    const Case cases[] = {
        {true, Json::array({"US"}), "JP_Auto", "Auto", true, std::nullopt},
        {false, Json::array({"US"}), "JP_Auto", "JP", false, "JP"},
        {true, Json::array({"US", "JP"}), "JP_Auto", "JP", false, "JP"},
        {true, Json::array(), "JP", "JP", false, "JP"},  // an empty allowed list restricts nothing
        {true, Json::array({"US"}), "jp-tokyo-01", "Auto", true, std::nullopt},
        {false, Json::array(), "Smart", "Auto", true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Every row starts with a stored zone that no row chooses. An empty store afterwards
        // proves that an automatic choice removes the old entry, and "JP" proves that a fixed one
        // overwrites it.
        ASSERT_TRUE(settings->setSelectedZone("SG").ok());
        // Returns the usage to its defaults first, so that nothing from the previous row takes
        // part.
        state.applyUsageQuota(nullptr);
        Json u = usage(c.overQuota, c.allowed);
        state.applyUsageQuota(&u);
        state.selectNode(c.choice, settings.get());
        EXPECT_EQ(state.nodeChoice(), c.node) << c.choice;
        EXPECT_EQ(state.isAutoNode(), c.automatic) << c.choice;
        EXPECT_EQ(settings->selectedZone(), c.stored) << c.choice;
    }

    // The last row chose automatically and left no stored zone, so restoring gives "Auto" again.
    state.restoreNodeChoice(settings.get());
    EXPECT_EQ(state.nodeChoice(), "Auto");
    ASSERT_TRUE(settings->setSelectedZone("DE").ok());
    state.restoreNodeChoice(settings.get());
    EXPECT_EQ(state.nodeChoice(), "DE");
    EXPECT_FALSE(state.isAutoNode());
    state.setNodeLabel("Germany");
    // The label replaces what nodeChoice returns, while the zone to restore at the next start
    // stays as it was.
    EXPECT_EQ(state.nodeChoice(), "Germany");
    EXPECT_EQ(settings->selectedZone(), "DE") << "a label is not stored";
}

TEST(MemberAnswer, TransientCodesAreTheOnesThatSayNothingAboutTheMembership) {
    // 500 and 599 are the ends of the server error range, and 600 in the second list lies just
    // past it. Among the 4xx codes tested, only 408 and 429 are transient; a 401 or 404 is taken
    // as a real answer.
    for (std::int64_t code : {-1, 408, 429, 500, 502, 503, 599})
        EXPECT_TRUE(app::isTransientFailureCode(code)) << code;
    for (std::int64_t code : {0, 400, 401, 403, 404, 600})
        EXPECT_FALSE(app::isTransientFailureCode(code)) << code;
}

TEST(ServerMap, BuiltFromTheServerRecord) {
    // The numeric "id" of the record does not survive: the map's id is the zone. "status" is
    // dropped, and "name" is put together from city and country, here "Tokyo, JP". The text
    // comparison also fixes the order of the keys.
    const Json full{{"id", 3},         {"zone", "jp-tokyo-01"}, {"addr", "203.0.113.7"}, {"city", "Tokyo"},
                    {"country", "JP"}, {"status", "active"},    {"premium", true}};
    EXPECT_EQ(
        app::serverMapOf(full).dump(),
        R"({"id":"jp-tokyo-01","country":"JP","city":"Tokyo","zone":"jp-tokyo-01","addr":"203.0.113.7",)"
        R"("premium":true,"name":"Tokyo, JP"})");
    // Missing texts become empty strings, and the name keeps its separator, so it reads ", ". A
    // "premium" that is not a boolean, such as "yes", counts as false.
    const Json sparse{{"zone", "us-1"}, {"premium", "yes"}};
    EXPECT_EQ(app::serverMapOf(sparse).dump(),
              R"({"id":"us-1","country":"","city":"","zone":"us-1","addr":"","premium":false,"name":", "})");
}

}  // namespace
