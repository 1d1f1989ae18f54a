// The unread test over ticket maps, and the last-seen map kept by the support cache
// store under its prefixed key (an older build's key still read).
#include "app/screens/support/ticket_unread.h"

#include "app/screens/support/support_unread_indicator.h"
#include "tests/app/screens/support/support_fixture.h"

using base::Json;

namespace {

Json parse(const char* text) { return *base::parseJson(text); }

TEST(TicketUnread, ServerTimestamps) {
    struct Case {
        Json value;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"2024-05-01T10:00:00.123456789", "2024-05-01T10:00:00.123456Z"},
        {"2024-05-01T10:00:00.123456Z", "2024-05-01T10:00:00.123456Z"},
        {"2024-05-01T10:00:00." + std::string(100'000, '5'), "2024-05-01T10:00:00.555555Z"},
        {"2024-05-01 10:00", "2024-05-01T10:00:00.000Z"},
        {"2024-05-01T12:00:00+02:00", std::nullopt},  // an offset gains "Z" and no longer parses
        {"2024-05-01", std::nullopt},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {Json(1714557600), std::nullopt},
        {Json(nullptr), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = app::parseServerTimestamp(c.value);
        EXPECT_EQ(parsed ? std::optional(parsed->toIso8601()) : std::nullopt, c.expected) << c.value.dump();
    }
}

TEST(TicketUnread, ResponsesAreReadLeniently) {
    struct Case {
        const char* ticket;
        std::size_t count;
    };
    const Case cases[] = {
        {R"({"responses":[{"txt":"a"},5,{"txt":"b"}]})", 2},
        {R"({"responses":"[{\"txt\":\"a\"},{\"txt\":\"b\"}]"})", 2},
        {R"({"responses":"   "})", 0},
        {R"({"responses":"{\"txt\":\"a\"}"})", 0},
        {R"({"responses":"not json"})", 0},
        {R"({"responses":{"txt":"a"}})", 0},
        {R"({})", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::listTicketResponses(parse(c.ticket)).size(), c.count) << c.ticket;
}

TEST(TicketUnread, UnreadTable) {
    // The latest staff reply is 10:00:00.000001 UTC; a user message later than it never counts.
    const char* replies = R"([{"from":"support","time":"2024-05-01T09:00:00Z","txt":"a"},
                              {"time":"2024-05-01T10:00:00.000001","txt":"no sender: staff"},
                              {"from":"USER","time":"2024-05-01T11:00:00Z","txt":"mine"}])";
    auto ticket = [&](const char* status, Json id = 7, const char* responses = nullptr) {
        Json t = {{"id", id}, {"status", status}};
        t["responses"] = parse(responses ? responses : replies);
        return t;
    };
    struct Case {
        const char* name;
        Json ticket;
        app::TicketLastSeen seen;
        bool unread;
    };
    const Case cases[] = {
        {"equal times", ticket("admin_responded"), {{"7", "2024-05-01T10:00:00.000001Z"}}, false},
        {"one microsecond earlier", ticket("admin_responded"), {{"7", "2024-05-01T10:00:00.000000Z"}}, true},
        {"mixed-case status", ticket("Admin_Responded"), {{"7", "2024-05-01T09:30:00Z"}}, true},
        {"never seen", ticket("admin_responded"), {}, true},
        {"never seen, no replies at all", ticket("admin_responded", 7, "[]"), {}, true},
        {"an empty stored time", ticket("admin_responded"), {{"7", ""}}, true},
        {"stored time with a numeric offset",
         ticket("admin_responded"),
         {{"7", "2024-05-01T09:30:00+00:00"}},
         false},
        {"stored text no time", ticket("admin_responded"), {{"7", "yesterday"}}, false},
        {"seen, no staff reply",
         ticket("admin_responded", 7, R"([{"from":"user","time":"2024-05-02T00:00:00Z"}])"),
         {{"7", "2024-05-01T00:00:00Z"}},
         false},
        // An unreadable reply time is no time: it never stands for "now".
        {"seen, staff reply without a time",
         ticket("admin_responded", 7, R"([{"from":"support","txt":"x"}])"),
         {{"7", "2024-05-01T00:00:00Z"}},
         false},
        {"staff reply with an offset",
         ticket("admin_responded", 7, R"([{"from":"support","time":"2024-05-02T00:00:00+02:00"}])"),
         {{"7", "2024-05-01T00:00:00Z"}},
         false},
        {"open", ticket("open"), {}, false},
        {"user_responded", ticket("user_responded"), {}, false},
        {"closed", ticket("closed"), {}, false},
        {"no id looks up null", ticket("admin_responded", nullptr), {{"", "2024-05-02T00:00:00Z"}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(app::isTicketUnread(c.ticket, c.seen), c.unread) << c.name;

    Json missingStatus = ticket("x");
    missingStatus.erase("status");
    EXPECT_FALSE(app::isTicketUnread(missingStatus, {}));
    EXPECT_FALSE(app::hasUnreadTicket(Json::array(), {}));
    EXPECT_TRUE(app::hasUnreadTicket(
        Json::array({ticket("open", 1), ticket("closed", 2), ticket("admin_responded", 3)}), {}));
}

struct TicketSeenTest : supporttest::SupportDataFixture {};

TEST_F(TicketSeenTest, RecordingPersistsUnderThePrefixedKeyAndNeverMovesBack) {
    Json t = {{"id", 7}, {"status", "admin_responded"}};
    t["responses"] = parse(R"([{"from":"support","time":"2024-05-01T10:00:00Z","txt":"a"}])");
    ASSERT_TRUE(cache->setCachedSupportTickets(Json::array({t})).ok());
    EXPECT_TRUE(app::hasUnreadSupportReply(cache.get()));

    app::recordTicketSeen(cache.get(), t);
    EXPECT_FALSE(app::hasUnreadSupportReply(cache.get()));
    EXPECT_EQ(app::readTicketLastSeen(cache.get()).at("7"), "2024-05-01T10:00:00.000Z");

    // A later staff reply makes it unread again.
    t["responses"].push_back(Json{{"from", "support"}, {"time", "2024-05-01T10:05:00Z"}, {"txt", "b"}});
    ASSERT_TRUE(cache->setCachedSupportTickets(Json::array({t})).ok());
    EXPECT_TRUE(app::hasUnreadSupportReply(cache.get()));

    // Without a staff reply the moment of viewing is recorded; an earlier reply stays seen.
    Json quiet = {{"id", 8}, {"status", "admin_responded"}, {"responses", Json::array()}};
    app::recordTicketSeen(cache.get(), quiet);
    EXPECT_EQ(app::readTicketLastSeen(cache.get()).at("8"), base::UtcTime::now().toIso8601());
    quiet["responses"].push_back(Json{{"from", "support"}, {"time", "2025-01-01T00:00:00Z"}});
    EXPECT_FALSE(app::isTicketUnread(quiet, app::readTicketLastSeen(cache.get())));
    app::recordTicketSeen(cache.get(), quiet);
    EXPECT_EQ(app::readTicketLastSeen(cache.get()).at("8"), base::UtcTime::now().toIso8601());

    // A ticket without an id is never stored.
    app::recordTicketSeen(cache.get(), Json{{"status", "admin_responded"}});
    EXPECT_EQ(app::readTicketLastSeen(cache.get()).size(), 2u);

    cache.reset();
    auto stored = prefs->readText("dravick.kestrune.v1.support_ticket_last_seen");
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(*base::parseJson(*stored),
              (Json{{"7", "2024-05-01T10:00:00.000Z"}, {"8", "2026-01-01T00:00:00.000Z"}}));
    EXPECT_TRUE(prefs->readText("support_ticket_last_seen").missing());
}

TEST_F(TicketSeenTest, TheOlderKeyIsReadWhenTheNewOneIsMissing) {
    cache.reset();
    ASSERT_TRUE(prefs->setText("support_ticket_last_seen", R"({"7":"2024-05-01T10:00:00Z"})").ok());
    cache = openCache();
    EXPECT_EQ(app::readTicketLastSeen(cache.get()).at("7"), "2024-05-01T10:00:00Z");

    Json t = {{"id", 7}, {"status", "admin_responded"}};
    t["responses"] = parse(R"([{"from":"support","time":"2024-05-01T10:00:00Z"}])");
    ASSERT_TRUE(cache->setCachedSupportTickets(Json::array({t})).ok());
    EXPECT_FALSE(app::hasUnreadSupportReply(cache.get()));
    EXPECT_FALSE(app::hasUnreadSupportReply(nullptr));

    // What the profile reads follows the cache.
    app::SupportUnreadIndicator indicator(cache.get());
    int told = 0;
    QObject::connect(&indicator, &app::SupportUnread::changed, [&] { ++told; });
    t["responses"].push_back(Json{{"from", "support"}, {"time", "2024-05-01T11:00:00Z"}});
    ASSERT_TRUE(cache->setCachedSupportTickets(Json::array({t})).ok());
    EXPECT_TRUE(indicator.hasUnreadSupportReply());
    EXPECT_GE(told, 1);
}

}  // namespace
