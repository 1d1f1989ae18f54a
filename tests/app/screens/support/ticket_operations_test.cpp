// The ticket operations against the development backend: the readers' defaults
// and the writers' key order on the real wire, a failed load told apart from an
// empty list, a conversation with one unreadable item, the submit and the reply
// answers.
#include "app/api/support/ticket_operations.h"

#include "app/api/guarded.h"
#include "tests/app/screens/support/support_fixture.h"

using base::Json;
using devbackend::Answer;
using testsupport::run;

namespace {

struct TicketOperationsTest : supporttest::SupportDataFixture {};

TEST_F(TicketOperationsTest, ListReadsLenientlyAndWritesInOrder) {
    addTicket(5, "first",
              Json::array(
                  {Json{{"from", "support"}, {"time", "2024-05-01T10:00:00.123456789Z"}, {"txt", "hello"}}}),
              "admin_responded");
    // The conversation as JSON text, with an item that cannot be read between two that can.
    addTicket(6, "second", Json(R"([{"txt":"a","time":"2024-05-01 10:00:00"},{"from":3},{"from":"staff"}])"));
    const auto list = run(app::loadSupportTickets(*api)).tickets;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].dump(),
              R"({"id":5,"user_id":")" + userId +
                  R"(","subject":"first","content":"content of first","status":"admin_responded",)"
                  R"("responses":[{"from":"support","time":"2024-05-01T10:00:00.123456Z","txt":"hello"}],)"
                  R"("created_at":"2026-01-01T00:00:00.000Z","updated_at":"2026-01-01T00:00:00.000Z"})");
    EXPECT_EQ(
        (*list)[1]["responses"].dump(),
        R"([{"from":"user","time":"2024-05-01T10:00:00.000","txt":"a"},{"from":"staff","time":null,"txt":""}])");
}

TEST_F(TicketOperationsTest, DefaultsOfASparseTicket) {
    backend->script("GET /ticket",
                    Answer::envelope(
                        0, "ok", Json{{"tickets", Json::array({Json{{"user_id", 17}, {"responses", ""}}})}}));
    const auto list = run(app::loadSupportTickets(*api)).tickets;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const Json& t = (*list)[0];
    EXPECT_EQ(t["id"], 0);
    EXPECT_EQ(t["user_id"], "17");
    EXPECT_EQ(t["status"], "open");
    EXPECT_EQ(t["responses"], Json::array());
    EXPECT_EQ(t["created_at"], "2026-01-01T00:00:00.000Z");  // absent: now
}

TEST_F(TicketOperationsTest, AFailedLoadIsNoEmptyList) {
    EXPECT_EQ(run(app::loadSupportTickets(*api)).tickets, Json::array());

    backend->script("GET /ticket", Answer::envelope(500, "Database down"), "", 1);
    const auto refused = run(app::loadSupportTickets(*api));
    EXPECT_EQ(refused.tickets, std::nullopt);
    EXPECT_EQ(refused.failure, std::nullopt);
    EXPECT_FALSE(api->lastError());  // an answered error leaves no text

    backend->script("GET /ticket", Answer::hang(), "", 1);
    base::Shared<app::SupportTicketsLoad> load(app::loadSupportTickets(*api));
    ASSERT_TRUE(testsupport::waitUntil([&] { return backend->requestsTo("GET /ticket").size() == 3; }));
    time.advance(std::chrono::seconds(30));
    ASSERT_TRUE(testsupport::waitUntil([&] { return load.done(); }));
    EXPECT_EQ(load.peek()->tickets, std::nullopt);
    EXPECT_EQ(load.peek()->failure, std::optional<std::string>(app::kTimedOutText));
    EXPECT_EQ(api->lastError(), std::optional<std::string>(app::kTimedOutText));

    app::ApiService::instance().setSessionToken(std::nullopt);
    EXPECT_EQ(run(app::loadSupportTickets(*api)).tickets, std::nullopt);
}

TEST_F(TicketOperationsTest, SubmitAnswersTheTicketOrTheBackendsMessage) {
    const Json created = run(app::submitSupportTicket(*api, "Cannot connect", "It stops at connecting"));
    EXPECT_EQ(created["subject"], "Cannot connect");
    const auto sent = backend->requestsTo("POST /ticket");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"subject":"Cannot connect","content":"It stops at connecting"})");

    backend->script("POST /ticket", Answer::envelope(0, "ok"), "", 1);
    EXPECT_TRUE(run(app::submitSupportTicket(*api, "Subject", "c")).is_null());

    backend->script("POST /ticket", Answer::envelope(429, "Only one ticket per day"), "", 1);
    try {
        run(app::submitSupportTicket(*api, "Subject", "c"));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(app::describeError(e), "Only one ticket per day");
    }

    app::ApiService::instance().setSessionToken(std::nullopt);
    try {
        run(app::submitSupportTicket(*api, "Subject", "c"));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(app::describeError(e), "Authentication required");
    }
}

TEST_F(TicketOperationsTest, ReplyAnswers) {
    addTicket(9, "open one", Json::array());
    EXPECT_EQ(run(app::replyToTicket(*api, 9, "thanks")), (Json{{"success", true}}));
    ASSERT_EQ(sentTo("PUT /ticket/9"), 1u);
    EXPECT_EQ(backend->requestsTo("PUT /ticket/{id}").at(0).body, R"({"response":"thanks"})");

    backend->script("PUT /ticket/{id}", Answer::envelope(0, "ok"), "", 1);
    EXPECT_EQ(run(app::replyToTicket(*api, 9, "again")), (Json{{"success", true}}));

    backend->script("PUT /ticket/{id}", Answer::envelope(400, ""), "", 1);
    EXPECT_EQ(run(app::replyToTicket(*api, 9, "x")),
              (Json{{"success", false}, {"error", "Failed to reply to ticket"}}));

    addTicket(10, "closed one", Json::array(), "closed");
    EXPECT_EQ(run(app::replyToTicket(*api, 10, "x")),
              (Json{{"success", false}, {"error", "Ticket is closed"}}));

    // A reply is never sent twice, not even after a dropped connection.
    backend->script("PUT /ticket/{id}", Answer::drop(), "", 1);
    const Json dropped = run(app::replyToTicket(*api, 9, "once"));
    EXPECT_EQ(dropped["success"], false);
    EXPECT_EQ(sentTo("PUT /ticket/9"), 4u);
}

}  // namespace
