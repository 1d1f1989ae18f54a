// The support page in the app root's real QML against the development backend:
// the ticket list with its chips and dots, a new ticket through the form, an
// open conversation refreshed on the virtual clock and marked seen, a reply,
// the closed ticket that refuses one, markup shown as text, and screenshots.
#include "app/api/support/support_unread.h"
#include "app/l10n/app_localizations.h"
#include "tests/app/screens/support/support_view_fixture.h"

namespace {

using namespace supportview;

// Works the support page as a user would: clicks and keys go to the window, and results are read
// from QML items found by name and from the requests the backend recorded. SetUp puts three
// tickets on the backend, and openSupport shows the page and waits until they are listed. From
// there each test walks through the list, the form or a conversation. Long texts are set on the
// page's model instead of being typed. Refresh and throttle depend on the virtual clock, which the
// tests move with advance().
Json staffReply(const std::string& time, const std::string& txt) {
    return Json{{"from", "admin"}, {"time", time}, {"txt", txt}};
}

class SupportPage : public SupportView {
protected:
    void SetUp() override {
        SupportView::SetUp();
        // A failed ASSERT in the base's SetUp leaves only that function, so without this check the
        // tickets would be added to a half-built world.
        if (HasFatalFailure()) return;
        // The one ticket with a staff reply, hence the one with a dot. Its content carries a
        // device block after the "---" line, which the list and the conversation are expected to
        // leave out.
        addTicket(11, "Slow in the evening", "It drops at night.\n\n---\nDevice: Mac14,2, macOS 14",
                  "admin_responded",
                  Json::array({staffReply("2026-01-02T09:00:00Z", "Which zone do you use?")}));
        // The mixed case of "Closed" is deliberate input: the chip and the refusal of replies must
        // both recognize it.
        addTicket(12, "Billing question", "Was I charged twice?", "Closed");
        // Markup in both texts, with an image that a rich text item would try to load.
        addTicket(13, "<img src=\"http://127.0.0.1:9/x.png\"> and <a href=\"https://x.test\">a link</a>",
                  "<b>not bold</b>", "pending");
    }
    void openSupport() {
        open("/support", "page-support");
        // The page appears before the answer with the tickets does, so the wait is for a card and
        // not for the page.
        ASSERT_TRUE(waitUntil([&] { return shown("support-ticket-13"); }));
    }
    app::SupportUnread* unread() { return composed->supportUnread(); }
    QString chipOf(const QString& card) { return textIn(card, "ticket-status-label"); }
    // Usable only while the page is open, because the page item is looked up first and its result
    // is used at once.
    QObject* pageModel() { return item("page-support")->findChild<QObject*>("support-page-model"); }
};

TEST_F(SupportPage, TheListShowsChipsDotsAndTextsAsTheyCame) {
    openSupport();
    EXPECT_EQ(chipOf("support-ticket-11"), "RESPONDED");
    EXPECT_EQ(chipOf("support-ticket-12"), "CLOSED") << "the status is compared in lower case";
    EXPECT_EQ(chipOf("support-ticket-13"), "PENDING");
    EXPECT_EQ(itemIn("support-ticket-12", "support-ticket-chip")->property("colour").value<QColor>(),
              QColor("#E53935"));
    EXPECT_EQ(itemIn("support-ticket-13", "support-ticket-chip")->property("colour").value<QColor>(),
              QColor("#9E9E9E"));

    // The staff reply nobody has seen yet carries the dot.
    EXPECT_TRUE(onScreen(itemIn("support-ticket-11", "support-ticket-dot")));
    // Ticket 12 has no replies at all, so there is nothing unseen in it.
    EXPECT_FALSE(onScreen(itemIn("support-ticket-12", "support-ticket-dot")));
    EXPECT_TRUE(unread()->hasUnreadSupportReply());

    EXPECT_EQ(textIn("support-ticket-11", "support-ticket-preview"), "It drops at night.");
    // Markup is characters: nothing is fetched for it.
    QQuickItem* subject = itemIn("support-ticket-13", "support-ticket-subject");
    ASSERT_TRUE(subject);
    // The format has to be checked as well as the text: a rich text item would return the same
    // source string from its text property while drawing it as markup.
    EXPECT_EQ(subject->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(subject->property("text").toString(),
              "<img src=\"http://127.0.0.1:9/x.png\"> and <a href=\"https://x.test\">a link</a>");
    EXPECT_EQ(itemIn("support-ticket-13", "support-ticket-preview")->property("textFormat").toInt(),
              Qt::PlainText);
    EXPECT_EQ(textIn("support-ticket-13", "support-ticket-preview"), "<b>not bold</b>");
    picture("support-list-light");
}

TEST_F(SupportPage, ANewTicketIsCheckedCountedSentOnceAndPutFirst) {
    openSupport();
    click("support-tab-new");
    ASSERT_TRUE(waitUntil([&] { return shown("support-subject-field"); }));
    EXPECT_EQ(textOf("support-subject-counter"), "0/100");
    EXPECT_EQ(textOf("support-content-counter"), "0/1000");

    // Four characters between blanks are too short; nothing is sent.
    typeInto("support-subject-field", "  Help  ");
    typeInto("support-content-field", "x");
    click("support-submit");
    // The toast ends the handling of the click, so the count of requests after it is meaningful.
    ASSERT_TRUE(waitUntil([&] { return toast() == "Subject must be at least 5 characters"; }));
    EXPECT_EQ(requestsTo("POST /ticket"), 0u);

    // The counters warn near the limits.
    const auto colourOf = [&](const char* counter) {
        return item(counter)->property("color").value<QColor>();
    };
    // Read from the page while the subject is short, so the test does not fix the theme's ordinary
    // colour. It serves for both counters.
    const QColor normal = colourOf("support-subject-counter");
    struct Case {
        const char* field;
        int length;
        const char* counter;
        QColor colour;
    };
    // The pairs sit on either side of a threshold. The subject, limited to 100, warns from 81 on
    // and not at 80. The content, limited to 1000, warns from 901 on and changes colour again
    // further up, shown here at 951.
    for (const Case& c : {Case{"subjectText", 81, "support-subject-counter", QColor("#FF9800")},
                          Case{"subjectText", 80, "support-subject-counter", normal},
                          Case{"contentText", 900, "support-content-counter", normal},
                          Case{"contentText", 901, "support-content-counter", QColor("#FF9800")},
                          Case{"contentText", 951, "support-content-counter", QColor("#F44336")}}) {
        // Setting the property goes through the same bindings as typing but spares hundreds of key
        // events. The last case leaves 951 characters in the content, which the counter text below
        // is checked against.
        pageModel()->setProperty(c.field, QString(c.length, 'a'));
        EXPECT_EQ(colourOf(c.counter), c.colour) << c.field << " " << c.length;
    }
    EXPECT_EQ(textOf("support-content-counter"), "951/1000");
    picture("support-form-light");

    // Five characters and one of content go, a second later; a second tap at once starts nothing.
    pageModel()->setProperty("subjectText", " Hello ");
    pageModel()->setProperty("contentText", " y ");
    // The refused submit above already used the throttle, so without this second the next click
    // would be ignored.
    advance(1s);
    // The delay keeps the first request open while the second click arrives.
    backend->script("POST /ticket", Answer::pass().after(300ms), "", 1);
    click("support-submit");
    click("support-submit");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Support ticket has been created"; }));
    EXPECT_EQ(requestsTo("POST /ticket"), 1u);
    // Parsed before comparing, so the order of keys does not matter here. The outer parentheses
    // keep the commas within the braces from splitting the macro's arguments.
    EXPECT_EQ(base::parseJson(backend->requestsTo("POST /ticket").front().body).valueOr(Json()),
              (Json{{"subject", "Hello"}, {"content", "y"}}));

    // The new ticket leads the list, shown again; the fields are empty.
    ASSERT_TRUE(waitUntil([&] { return shown("support-ticket-list"); }));
    // The backend chooses the id, so it is read from there. It appends new tickets at the end of
    // its list, while the page shows them at the top.
    const std::int64_t created =
        backend->withState([&](devbackend::State& s) { return s.userById(userId)->tickets.back().id; });
    QQuickItem* list = item("support-ticket-list");
    ASSERT_TRUE(waitUntil([&] { return item(QString("support-ticket-%1").arg(created)) != nullptr; }));
    QQuickItem* first = testsupport::findItem(list, QString("support-ticket-%1").arg(created));
    QQuickItem* older = testsupport::findItem(list, "support-ticket-11");
    // Scene coordinates grow downwards, so the smaller y is the higher card.
    EXPECT_LT(first->mapToScene({0, 0}).y(), older->mapToScene({0, 0}).y());
    EXPECT_EQ(item("support-subject-field")->property("text").toString(), "");
    EXPECT_EQ(item("support-content-field")->property("text").toString(), "");
}

TEST_F(SupportPage, AConversationRefreshesEveryTenSecondsAndIsMarkedSeen) {
    openSupport();
    click("support-ticket-11");
    // Message 0 is the ticket's content and message 1 the staff reply, so waiting for 1 means that
    // the whole conversation is there.
    ASSERT_TRUE(waitUntil([&] { return shown("support-message-1"); }));
    EXPECT_EQ(textOf("support-title"), "#11");
    EXPECT_EQ(textOf("support-open-subject"), "Slow in the evening");
    EXPECT_FALSE(shown("support-tab-list"));
    EXPECT_TRUE(item("support-message-0")->property("own").toBool());
    EXPECT_EQ(textIn("support-message-0", "support-message-text"), "It drops at night.");
    EXPECT_FALSE(item("support-message-1")->property("own").toBool());
    // The reply was stored with "admin" as its sender; the page shows a general name instead.
    EXPECT_EQ(textIn("support-message-1", "support-message-sender"), "Support");
    // Seen: the profile's mark goes.
    ASSERT_TRUE(waitUntil([&] { return !unread()->hasUnreadSupportReply(); }));

    backend->withState([&](devbackend::State& s) {
        // Index 0 is ticket 11, the first one added. The reply gets the current virtual time, so
        // that 10 s later it still reads "Just now".
        s.userById(userId)->tickets[0].responses.push_back(
            staffReply(base::UtcTime::now().toIso8601(), "Try Osaka"));
        return 0;
    });
    // Read before the jump: 10 s hold one tick of the refresh, which gives exactly one request
    // more.
    const std::size_t before = requestsTo("GET /ticket");
    advance(10s);
    ASSERT_TRUE(waitUntil([&] { return shown("support-message-2"); }));
    EXPECT_EQ(requestsTo("GET /ticket"), before + 1);
    EXPECT_EQ(textIn("support-message-2", "support-message-text"), "Try Osaka");
    EXPECT_EQ(textIn("support-message-2", "support-message-time"), "Just now");
    EXPECT_FALSE(unread()->hasUnreadSupportReply()) << "the new reply is seen as it shows";
    picture("support-conversation-light");

    // Back to the list stops the refresh; back again leaves the page.
    click("support-back");
    ASSERT_TRUE(waitUntil([&] { return shown("support-ticket-list"); }));
    EXPECT_FALSE(onScreen(itemIn("support-ticket-11", "support-ticket-dot")));
    const std::size_t after = requestsTo("GET /ticket");
    // Long enough for three ticks. quiet() then lets anything they started reach the backend
    // before the count is compared.
    advance(30s);
    quiet();
    EXPECT_EQ(requestsTo("GET /ticket"), after);
    // open() pushed the page over the dashboard, so leaving it lands there.
    click("support-back");
    ASSERT_TRUE(waitUntil([&] { return composed->router()->location() == "/dashboard"; }));
}

TEST_F(SupportPage, ARepliesGoesOutAndAClosedTicketRefusesOneLocally) {
    openSupport();
    click("support-ticket-11");
    ASSERT_TRUE(waitUntil([&] { return shown("support-reply-field"); }));
    EXPECT_FALSE(shown("support-reply-counter")) << "hidden while the field is empty";
    typeInto("support-reply-field", "Frankfurt, <i>mostly</i>");
    // Markup counts like other characters: "Frankfurt, " has 11, "<i>" 3, "mostly" 6 and "</i>" 4,
    // together 24.
    EXPECT_EQ(textOf("support-reply-counter"), "24/500");
    click("support-send");
    // Content and staff reply are messages 0 and 1, so the sent reply becomes 2.
    ASSERT_TRUE(waitUntil([&] { return shown("support-message-2"); }));
    EXPECT_EQ(sentTo("PUT /ticket/11"), 1u);
    EXPECT_EQ(textIn("support-message-2", "support-message-text"), "Frankfurt, <i>mostly</i>");
    EXPECT_EQ(itemIn("support-message-2", "support-message-text")->property("textFormat").toInt(),
              Qt::PlainText);
    EXPECT_EQ(textIn("support-message-2", "support-message-time"), "Just now");
    EXPECT_TRUE(item("support-message-2")->property("own").toBool());
    EXPECT_EQ(item("support-reply-field")->property("text").toString(), "");

    click("support-back");
    ASSERT_TRUE(waitUntil([&] { return shown("support-ticket-12"); }));
    click("support-ticket-12");
    // A closed ticket still offers the field; it is sending that is refused.
    ASSERT_TRUE(waitUntil([&] { return shown("support-reply-field"); }));
    typeInto("support-reply-field", "Still there?");
    click("support-send");
    ASSERT_TRUE(waitUntil([&] { return toast() == "This ticket is closed. Please open a new one."; }));
    EXPECT_EQ(sentTo("PUT /ticket/12"), 0u);
    // The text stays in the field after the refusal, so the user can copy it into a new ticket.
    EXPECT_EQ(item("support-reply-field")->property("text").toString(), "Still there?");
}

// Saves pictures without comparing them, so it fails only when a step of the walk or the saving
// fails.
TEST_F(SupportPage, Screenshots) {
    openSupport();
    // Dark comes last on purpose: the Arabic pictures further down are taken in the theme this
    // loop leaves behind.
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        theme(mode);
        const QString suffix = mode == app::ThemeMode::dark ? "dark" : "light";
        click("support-tab-list");
        picture("support-list-" + suffix);
        click("support-tab-new");
        picture("support-form-" + suffix);
        click("support-tab-list");
        click("support-ticket-11");
        ASSERT_TRUE(waitUntil([&] { return shown("support-message-1"); }));
        // Only fills the field for the picture; it is not sent, so the second round finds the same
        // conversation.
        pageModel()->setProperty("replyText", "Frankfurt, in the evening");
        picture("support-conversation-" + suffix);
        click("support-back");
        ASSERT_TRUE(waitUntil([&] { return shown("support-ticket-list"); }));
    }
    language("ar");
    // The page built again in the new language.
    composed->router()->go("/dashboard");
    // The old page has to be gone first, or openSupport could find its items, built in the former
    // language.
    ASSERT_TRUE(waitUntil([&] { return !item("page-support"); }));
    openSupport();
    picture("support-list-dark-ar");
    click("support-tab-new");
    picture("support-form-dark-ar");
    click("support-tab-list");
    click("support-ticket-11");
    ASSERT_TRUE(waitUntil([&] { return shown("support-message-1"); }));
    picture("support-conversation-dark-ar");
}

}  // namespace
