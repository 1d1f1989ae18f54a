// The support page's behaviour against the development backend, without its
// view: the list and what a failed load keeps, creating tickets (trimming, the
// minimum, the throttle, one submit on the wire at a time), the conversation
// with its 10 s refresh on the virtual clock, marking seen, replies and the
// local refusal for a closed ticket.
#include "app/screens/support/support_page_model.h"

#include <QSignalSpy>

#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/support/ticket_unread.h"
#include "tests/app/screens/support/support_fixture.h"

using base::Json;
using devbackend::Answer;
using testsupport::run;
using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace {

// Drives app::SupportPageModel directly, with no window, and reads the outcome in the model, in
// the cached tickets and in the requests the backend recorded. A test first puts tickets on the
// backend and then calls open(), which builds the model and waits for its first load, so tickets
// added later are seen only after another load. Answers are scripted just before the call that is
// to meet them. Throttle, timeout and refresh are reached by moving the virtual clock, not by
// waiting. The model works on raw pointers to objects of the fixture, which decides the order of
// setup and teardown.
struct PageModelTest : supporttest::SupportDataFixture {
    app::LocalizationScope l10n;
    app::OstrelMessenger messenger;
    std::unique_ptr<app::SupportContext> context;
    std::unique_ptr<app::SupportPageModel> model;
    const app::AppLocalizationsEn en;

    // The base runs first because the context takes the raw api and support pointers it creates.
    // The tap throttle is reset since its state is global and a tap from an earlier test could
    // block the first submit here. English is loaded so that the toasts can be compared with the
    // texts of en.
    void SetUp() override {
        SupportDataFixture::SetUp();
        app::resetTapThrottle();
        ASSERT_TRUE(run(l10n.load(app::AppLocale("en"))));
        context = std::make_unique<app::SupportContext>(api.get(), support.get(), nullptr, &messenger, &l10n);
    }
    // Users go before what they point to: the model holds the context, and the context holds api
    // and support, which the base then destroys.
    void TearDown() override {
        model.reset();
        context.reset();
        SupportDataFixture::TearDown();
    }
    void open() {
        model = std::make_unique<app::SupportPageModel>();
        model->setContext(context.get());
        ASSERT_TRUE(waitUntil([&] { return !model->loadingTickets(); }));
    }
    // An empty result means that no message is showing, so comparing with "" checks that an action
    // stayed silent.
    std::string toast() const { return messenger.showing() ? messenger.text().toStdString() : std::string(); }
    // Counts by route, so one count covers every ticket id; sentTo of the base is the one for a
    // single concrete path.
    std::size_t sent(const char* route) { return backend->requestsTo(route).size(); }
};

TEST_F(PageModelTest, AFailedLoadKeepsTheListAndTheCache) {
    addTicket(1, "Connection drops", Json::array());
    open();
    ASSERT_EQ(model->tickets().size(), 1u);
    ASSERT_TRUE(cache->cachedSupportTickets());
    EXPECT_EQ(cache->cachedSupportTickets()->size(), 1u);

    // The first GET came from open(), so this failure meets the second one, which the refresh
    // below sends.
    backend->script("GET /ticket", Answer::envelope(500, "Database down"), "", 1);
    model->refreshTicketList();
    // Both conditions are needed: the count reaches 2 while the answer may still be on its way,
    // and the loading flag alone could be read before the refresh has begun.
    ASSERT_TRUE(waitUntil([&] { return sent("GET /ticket") == 2 && !model->loadingTickets(); }));
    EXPECT_EQ(model->tickets().size(), 1u);
    EXPECT_EQ(cache->cachedSupportTickets()->size(), 1u);
    EXPECT_EQ(toast(), "");
}

TEST_F(PageModelTest, SubmitChecksTrimsAndThrottles) {
    open();
    struct Case {
        const char* subject;
        const char* content;
        std::string toast;
    };
    // "  Help  " has 8 characters but 4 after trimming, under the minimum of 5. A content of
    // blanks counts as empty. An empty subject gets the text about required fields and not the one
    // about length, so emptiness is checked first.
    const Case refused[] = {
        {"  Help  ", "x", std::string(en.subjectAtLeast5Characters())},
        {"Subject", "   ", std::string(en.fillAllRequiredFields())},
        {"", "content", std::string(en.fillAllRequiredFields())},
    };
    for (const auto& c : refused) {
        // The cases follow each other without the clock moving, so the throttle would swallow the
        // second submit before its fields were checked.
        app::resetTapThrottle();
        model->setSubjectText(c.subject);
        model->setContentText(c.content);
        model->submitTicket();
        EXPECT_EQ(toast(), c.toast) << c.subject;
    }
    EXPECT_EQ(sent("POST /ticket"), 0u);

    app::resetTapThrottle();
    model->setSubjectText("  Hello  ");
    model->setContentText(" x ");
    // Holding the answer back keeps the first submit unfinished while the two further ones are
    // tried.
    backend->script("POST /ticket", Answer::pass().after(200ms), "", 1);
    model->submitTicket();
    model->submitTicket();  // within the 1 s throttle
    // With the 1 s throttle over, only the check for a running submit can still stop the third
    // call.
    time.advance(1500ms);
    model->submitTicket();  // past the throttle, while the first is on the wire
    ASSERT_TRUE(waitUntil([&] { return !model->submitting(); }));
    // ASSERT and not EXPECT, since the next line indexes the recorded requests.
    ASSERT_EQ(sent("POST /ticket"), 1u);
    // The raw body is compared, which fixes the trimmed values and also the order of the keys.
    EXPECT_EQ(backend->requestsTo("POST /ticket")[0].body, R"({"subject":"Hello","content":"x"})");
    EXPECT_EQ(toast(), en.supportTicketCreated());
    ASSERT_EQ(model->tickets().size(), 1u);
    EXPECT_EQ(model->tickets()[0]["subject"], "Hello");
    EXPECT_EQ(model->subjectText(), "");
    EXPECT_EQ(model->tab(), 0);
    EXPECT_EQ(cache->cachedSupportTickets()->size(), 1u);
}

TEST_F(PageModelTest, SubmitAnswersAndFailures) {
    open();
    // Starting on tab 1 makes a switch visible: a success that brings a ticket ends on tab 0, one
    // without must stay here.
    model->setTab(1);
    model->setSubjectText("Cannot pay");
    model->setContentText("The card is refused");

    // Success without a ticket: the toast, and fields and list as they were.
    backend->script("POST /ticket", Answer::envelope(0, "ok"), "", 1);
    model->submitTicket();
    ASSERT_TRUE(waitUntil([&] { return !model->submitting(); }));
    EXPECT_EQ(toast(), en.supportTicketCreated());
    EXPECT_EQ(model->subjectText(), "Cannot pay");
    EXPECT_TRUE(model->tickets().empty());
    EXPECT_EQ(model->tab(), 1);

    struct Case {
        Answer answer;
        std::string toast;
    };
    // The number 15 is taken out of the 429 message and put into the localized text. The 400
    // message loses its leading "BadRequest: Subject: " and the rest is shown as it came. The text
    // of the 500 is hidden behind the general one.
    const Case failures[] = {
        {Answer::envelope(429, "TooManyRequests: please wait 15 minutes"),
         en.pleaseWaitMinutesBeforeSending(15)},
        {Answer::envelope(400, "BadRequest: Subject: must be between 5 and 100 characters"),
         "must be between 5 and 100 characters"},
        {Answer::envelope(500, "boom"), std::string(en.somethingWentWrong())},
    };
    for (const auto& c : failures) {
        app::resetTapThrottle();
        backend->script("POST /ticket", c.answer, "", 1);
        model->submitTicket();
        ASSERT_TRUE(waitUntil([&] { return !model->submitting(); }));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(model->subjectText(), "Cannot pay");
    }

    // Past 30 s: the generic error text once the request has ended.
    app::resetTapThrottle();
    backend->script("POST /ticket", Answer::hang(), "", 1);
    model->submitTicket();
    // One success, three failures and this request make 5. Waiting for it before the clock moves
    // ensures that the jump times out a request that has really been sent.
    ASSERT_TRUE(waitUntil([&] { return sent("POST /ticket") == 5; }));
    // Steps of 1 s let the model react between them; 31 s is just beyond the 30 s limit.
    EXPECT_TRUE(time.advanceUntil([&] { return !model->submitting(); }, 31s, 1s));
    EXPECT_EQ(toast(), en.somethingWentWrong());
}

Json staffReply(const char* time, const char* text) {
    return Json{{"from", "support"}, {"time", time}, {"txt", text}};
}

TEST_F(PageModelTest, ConversationRefreshesEveryTenSecondsAndMarksSeen) {
    addTicket(4, "Slow", Json::array({staffReply("2025-12-31T10:00:00Z", "Which zone?")}), "admin_responded");
    open();
    ASSERT_EQ(model->tickets().size(), 1u);
    EXPECT_TRUE(app::hasUnreadSupportReply(cache.get()));

    model->openTicketAt(0);
    EXPECT_TRUE(model->ticketOpen());
    // The ticket's own content counts as the first message, so one reply gives two.
    ASSERT_EQ(model->messages().size(), 2u);
    EXPECT_EQ(model->messages()[0]["txt"], "content of Slow");
    EXPECT_FALSE(app::hasUnreadSupportReply(cache.get()));
    EXPECT_TRUE(model->refreshTimerRunning());

    // A quiet tick changes nothing.
    const std::size_t before = sent("GET /ticket");
    time.advance(10s);
    ASSERT_TRUE(waitUntil([&] { return sent("GET /ticket") == before + 1; }));
    // The count rises when the request arrives, before its answer is handled. Without settling,
    // the size would be checked too early to show anything.
    supporttest::settleRequests();
    EXPECT_EQ(model->messages().size(), 2u);

    // A new staff reply arrives with the next tick, and is marked seen.
    backend->withState([&](devbackend::State& s) {
        s.userById(userId)->tickets[0].responses.push_back(staffReply("2025-12-31T11:00:00Z", "Try Osaka"));
    });
    // Created only now, so that scrolling caused by opening the conversation is not counted.
    QSignalSpy scrolled(model.get(), &app::SupportPageModel::scrollToEnd);
    time.advance(10s);
    ASSERT_TRUE(waitUntil([&] { return model->messages().size() == 3; }));
    EXPECT_EQ(scrolled.count(), 1);
    // The mark is kept under the ticket id as a string, and the time is normalized to
    // milliseconds: 11:00:00Z becomes 11:00:00.000Z.
    EXPECT_EQ(app::readTicketLastSeen(cache.get()).at("4"), "2025-12-31T11:00:00.000Z");

    // Back stops the refresh.
    model->back();
    EXPECT_FALSE(model->ticketOpen());
    EXPECT_FALSE(model->refreshTimerRunning());
    const std::size_t after = sent("GET /ticket");
    // Three periods of 10 s, so a timer still running would have sent something.
    time.advance(30s);
    supporttest::settleRequests();
    EXPECT_EQ(sent("GET /ticket"), after);
}

TEST_F(PageModelTest, RepliesAndTheClosedTicket) {
    addTicket(7, "Refund", Json::array(), "open");
    addTicket(8, "Old", Json::array(), "CLOSED");
    open();
    model->openTicketAt(0);
    model->setReplyText("   ");
    model->sendReply();
    EXPECT_FALSE(model->sendingReply());

    model->setReplyText(" Any news? ");
    // The held answer leaves the first reply on the wire when sendReply is called again.
    backend->script("PUT /ticket/{id}", Answer::pass().after(200ms), "", 1);
    model->sendReply();
    model->sendReply();  // the field's send action while the first is on the wire
    ASSERT_TRUE(waitUntil([&] { return !model->sendingReply(); }));
    ASSERT_EQ(sentTo("PUT /ticket/7"), 1u);
    EXPECT_EQ(model->replyText(), "");
    ASSERT_EQ(model->messages().size(), 2u);
    EXPECT_EQ(model->messages()[1]["txt"], "Any news?");
    // The equality relies on the virtual clock standing still between sending and this check.
    EXPECT_EQ(model->messages()[1]["time"], base::UtcTime::now().toIso8601());
    EXPECT_EQ(model->tickets()[0]["responses"].back()["txt"], "Any news?");
    // One response here against two messages above, because the content is not stored as a
    // response.
    EXPECT_EQ((*cache->cachedSupportTickets())[0]["responses"].size(), 1u);

    model->setReplyText("again");
    // The list still has ticket 7 as open, so this refusal comes from the backend; the typed text
    // must survive it.
    backend->script("PUT /ticket/{id}", Answer::envelope(409, "Ticket is closed"), "", 1);
    model->sendReply();
    ASSERT_TRUE(waitUntil([&] { return !model->sendingReply(); }));
    EXPECT_EQ(toast(), en.ticketClosedOpenNew());
    EXPECT_EQ(model->replyText(), "again");

    model->back();
    model->openTicketAt(1);
    model->setReplyText("hello");
    model->sendReply();
    EXPECT_EQ(toast(), en.ticketClosedOpenNew());
    // Checked without waiting: the refusal for a closed ticket happens within the call, before any
    // request.
    EXPECT_FALSE(model->sendingReply());
    EXPECT_EQ(sentTo("PUT /ticket/8"), 0u);
}

}  // namespace
