// The notice bell on the dashboard, its pop-up and the notices page in the app
// root's real QML against the development backend, on the virtual clock: the
// badge, the count kept fresh every 300 s and at most once a minute, the newest
// unseen notice popping up once per user across a restart of the root, the
// marks of one notice and of all, and screenshots.
#include <QGuiApplication>
#include <QSignalSpy>

#include "app/foundation/kit/row_list_model.h"
#include "app/screens/support/notices_page_model.h"
#include "platform/prefs/preference_store.h"
#include "tests/app/screens/support/support_view_fixture.h"

namespace {

using namespace supportview;

// Notices and read marks are seeded straight in the backend, and the app learns of them only with
// its next request, so a test changes the backend first and then moves the virtual clock, resumes
// the app or pulls to refresh. What appears on screen is then checked against the requests the
// backend received. Checks that something happens go through waitUntil; quiet() comes before
// checks that nothing did.
class Notices : public SupportView {
protected:
    // All notices of a call share one created_at, so their ids alone tell them apart. A second
    // batch in the same test needs another prefix, or its ids would repeat the first batch's.
    void addNotices(int count, const std::string& prefix = "n") {
        for (int i = 0; i < count; ++i)
            addNotice(prefix + std::to_string(i), "Notice " + std::to_string(i), "2026-01-01T10:00:00Z");
    }
    void markReadOnBackend(const std::string& id) {
        backend->withState([&](devbackend::State& s) {
            s.userById(userId)->readNotices.insert(id);
            return 0;
        });
    }
    void dashboard() {
        composed->router()->go("/dashboard");
        ASSERT_TRUE(waitUntil([&] { return shown("notice-bell-button"); }));
    }
    bool popupShown() { return shown("notice-popup-dialog"); }
    // Waiting for the pop-up to open comes first because it follows an answer from the backend. A
    // call therefore also asserts that a pop-up came.
    void closePopup() {
        ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
        click("notice-popup-close-button");
        ASSERT_TRUE(waitUntil([&] { return !popupShown(); }));
    }
    std::size_t countRequests() { return requestsTo("GET /notices/unread-count"); }
    // Emits the signal by hand: listeners see a return to the foreground while the application's
    // real state stays as it was.
    void resumed() { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }
    // Must equal the key the app builds for this user, since tests read, seed and remove the
    // stored list through it.
    std::string seenKey() { return std::string(app::kNoticePopupSeenKey) + ".uuid-" + userId; }
};

TEST_F(Notices, TheBadgeAndItsRefreshes) {
    addNotices(7);
    // Marked before the dashboard opens, so the first count is 0 and neither a badge nor a pop-up
    // appears.
    for (int i = 0; i < 7; ++i) markReadOnBackend("n" + std::to_string(i));
    dashboard();
    EXPECT_FALSE(shown("notice-unread-badge")) << "nothing unread";
    EXPECT_EQ(itemIn("notice-bell-button", "notice-bell-icon")->property("name").toString(), "bell");
    ASSERT_TRUE(waitUntil([&] { return countRequests() == 1; })) << "asked once after the first frame";
    const std::size_t first = 1;

    // Seven unread notices show from the next timer tick.
    backend->withState([&](devbackend::State& s) {
        // All seven become unread at once, but the bell keeps its old count until it asks again.
        s.userById(userId)->readNotices.clear();
        return 0;
    });
    // 299 s stops just short of the 300 s timer and must add no request; the one further second
    // must add exactly one.
    advance(299s);
    quiet();
    EXPECT_EQ(countRequests(), first);
    advance(1s);
    ASSERT_TRUE(waitUntil([&] { return textOf("notice-unread-badge-text") == "7"; }));
    EXPECT_EQ(countRequests(), first + 1);
    EXPECT_EQ(itemIn("notice-bell-button", "notice-bell-icon")->property("name").toString(), "bell-solid");
    // The risen count also brought up the pop-up. It has to go before the next one can be told
    // apart from it.
    closePopup();

    // A return to the foreground within the minute asks nothing; after it, it asks.
    addNotices(93, "m");
    // The last request was the timer's at 300 s. Resuming at 330 s falls within the 60 s throttle,
    // while 360 s is exactly its end. The next timer tick is not due until 600 s, so the second
    // request can come only from the resume. The count is then 7 + 93 = 100, one past the last
    // number the badge spells out.
    advance(30s);
    resumed();
    quiet();
    EXPECT_EQ(countRequests(), first + 1);
    advance(30s);
    resumed();
    ASSERT_TRUE(waitUntil([&] { return textOf("notice-unread-badge-text") == "99+"; }));
    EXPECT_EQ(countRequests(), first + 2);
    closePopup();
}

TEST_F(Notices, ThePopupShowsTheNewestUnseenOncePerUserAcrossARestart) {
    addNotice("a", "Morning maintenance", "2026-01-05T10:00:00Z");
    // The newest by created_at but neither first nor last added, so picking by position would show
    // another notice. The markup in title and content must come out literally.
    addNotice("b", "New zones in <b>Osaka</b>", "2026-01-05T12:00:00Z", "Frankfurt <a href=\"x\">too</a>.");
    addNotice("c", "Price change", "2026-01-05T11:00:00Z");
    dashboard();
    ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
    EXPECT_TRUE(shown("notice-popup-item-b"));
    EXPECT_EQ(textOf("notice-popup-title"), "New zones in <b>Osaka</b>");
    EXPECT_EQ(item("notice-popup-title")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(textOf("notice-popup-content"), "Frankfurt <a href=\"x\">too</a>.");
    // Three unread less the one on show.
    EXPECT_EQ(textOf("notice-popup-more-unread"), "2 more unread in your inbox");
    EXPECT_EQ(textOf("notice-unread-badge-text"), "3");
    picture("notice-popup-light");
    closePopup();
    // The ids of all three are stored although only b was shown; that is what keeps a and c from
    // popping up later.
    EXPECT_EQ(prefs->getTextList(seenKey()), (std::optional<platform::TextList>({"a", "b", "c"})));

    // A new root of the same user announces none of them again.
    restart();
    dashboard();
    // The badge proves that the new root has its count. Without this wait the missing pop-up could
    // just mean that no answer had come yet.
    ASSERT_TRUE(waitUntil([&] { return textOf("notice-unread-badge-text") == "3"; }));
    quiet();
    EXPECT_FALSE(popupShown());

    // A further notice pops up alone; "view all" opens the notices.
    addNotice("d", "Holiday hours", "2026-01-06T09:00:00Z");
    advance(300s);
    ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
    EXPECT_TRUE(shown("notice-popup-item-d"));
    // a, b and c are still unread, but they were announced before, so the line about further
    // notices leaves them out.
    EXPECT_FALSE(shown("notice-popup-more-unread"));
    click("notice-popup-view-all");
    ASSERT_TRUE(waitUntil([&] { return shown("page-notices") && !popupShown(); }));
}

TEST_F(Notices, TheSeenListKeepsTheNewest200) {
    addNotices(250);
    dashboard();
    closePopup();
    const auto ids = prefs->getTextList(seenKey()).value_or(platform::TextList{});
    ASSERT_EQ(ids.size(), 200u);
    // 250 ids less the 200 kept drops n0 to n49 from the front.
    EXPECT_EQ(ids.front(), "n50");
    EXPECT_EQ(ids.back(), "n249");
}

TEST_F(Notices, ThePageMarksOneOrAllRead) {
    addNotice("n1", "Welcome", "2026-01-05T10:00:00Z");
    addNotice("a/b", "Slash in the id", "2026-01-05T11:00:00Z");
    addNotice("n3", "Already read", "2026-01-04T11:00:00Z");
    markReadOnBackend("n3");
    // Seen before: no pop-up over the page.
    ASSERT_TRUE(prefs->setTextList(seenKey(), {"n1", "a/b", "n3"}).ok());
    open("/notices", "page-notices");
    ASSERT_TRUE(waitUntil([&] { return shown("notice-card-a/b"); }));
    EXPECT_TRUE(shown("notice-unread-n1"));
    EXPECT_TRUE(shown("notice-unread-a/b"));
    EXPECT_FALSE(shown("notice-unread-n3"));
    EXPECT_TRUE(shown("notice-mark-all-read"));
    picture("notices-light");

    // One notice: its id is one path segment.
    click("notice-card-a/b");
    ASSERT_TRUE(waitUntil([&] { return !shown("notice-unread-a/b"); }));
    // An unescaped slash would split the id into two segments and miss the route.
    EXPECT_EQ(sentTo("POST /notices/a%2Fb/read"), 1u);
    click("notice-card-n3");
    quiet();
    // Counted over the route pattern, whatever the id, so the 1 is still the request for a/b and a
    // request for n3 would make it 2.
    EXPECT_EQ(requestsTo("POST /notices/{id}/read"), 1u) << "a read notice sends nothing";

    // All of them: refused first, then done.
    backend->script("POST /notices/read-all", Answer::envelope(500, "Internal Server Error"), "", 1);
    click("notice-mark-all-read");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Unable to refresh notices."; }));
    EXPECT_TRUE(shown("notice-unread-n1"));
    click("notice-mark-all-read");
    ASSERT_TRUE(waitUntil([&] { return !shown("notice-unread-n1"); }));
    EXPECT_FALSE(shown("notice-mark-all-read"));
    EXPECT_EQ(requestsTo("POST /notices/read-all"), 2u);

    click("notice-back-button");
    ASSERT_TRUE(waitUntil([&] { return composed->router()->location() == "/dashboard"; }));
}

TEST_F(Notices, OnlyTheCardsInSightAreMadeAndARefreshRedrawsOneCard) {
    constexpr int kCount = 2000;
    platform::TextList seen;
    // Every id is stored as seen, so no pop-up covers the list.
    for (int i = 0; i < kCount; ++i) seen.push_back("n" + std::to_string(i));
    addNotices(kCount);
    ASSERT_TRUE(prefs->setTextList(seenKey(), seen).ok());
    open("/notices", "page-notices");
    auto* model = item("page-notices")->findChild<app::NoticesPageModel*>("notices-page-model");
    ASSERT_TRUE(model);
    app::kit::RowListModel* rows = model->rows();
    ASSERT_TRUE(waitUntil([&] { return rows->rowCount() == kCount && shown("notice-card-n0"); }));
    QQuickItem* list = item("notice-list");
    auto* content = list->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    // The cards made so far, in reach or waiting in the pool, and those in reach (named).
    const auto made = [&] { return static_cast<int>(content->childItems().size()) - 1; };
    const auto named = [&] {
        int n = 0;
        // Cards in the pool have lost their name, so this counts just those in use; each match
        // adds 1.
        for (QQuickItem* child : content->childItems()) n += child->objectName().startsWith("notice-card-");
        return n;
    };
    // What fits the view and the buffers the list keeps above and below it.
    const double reach = list->height() + 2 * list->property("cacheBuffer").toDouble();
    // The 2 allows for a card cut off at either end. For example, a 600 px list with a 320 px
    // buffer and 100 px cards gives a reach of 1240, so 12 + 2 = 14.
    const int fits = static_cast<int>(reach / item("notice-card-n0")->height()) + 2;
    EXPECT_LE(named(), fits) << "of " << kCount;
    // Twice the fit leaves room for pooled cards yet stays far below one card per row.
    EXPECT_LE(made(), 2 * fits);
    // The header scrolls with the cards and starts in sight.
    QQuickItem* markAll = item("notice-mark-all-read");
    EXPECT_TRUE(content->isAncestorOf(markAll));
    EXPECT_GE(markAll->mapToItem(list, {0, 0}).y(), 0);

    // The last card is reached by scrolling; the first one's card now shows another row or waits.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    ASSERT_TRUE(waitUntil([&] { return shown("notice-card-n1999"); }));
    EXPECT_LE(named(), fits);
    EXPECT_LE(made(), 2 * fits);
    EXPECT_FALSE(item("notice-card-n0")) << "a pooled card goes by no name";
    EXPECT_LT(markAll->mapToItem(list, {0, 0}).y(), 0) << "the header went up with the cards";

    // A refresh that reads one notice redraws that card alone.
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(rows, &QAbstractItemModel::rowsRemoved);
    // The pointers are taken before the refresh; finding the same objects under these names
    // afterwards shows that the cards were updated in place, not made again.
    QQuickItem* last = item("notice-card-n1999");
    QQuickItem* untouched = item("notice-card-n1998");
    markReadOnBackend("n1999");
    model->pullToRefresh();
    ASSERT_TRUE(waitUntil([&] { return !shown("notice-unread-n1999"); }));
    EXPECT_EQ(resets.count() + inserts.count() + removals.count(), 0);
    // One signal whose first and last row are both 1999 covers that single row. The assertion must
    // stop the test here, as the next lines index into the spy.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), kCount - 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), kCount - 1);
    EXPECT_EQ(item("notice-card-n1999"), last);
    EXPECT_EQ(item("notice-card-n1998"), untouched);
    EXPECT_TRUE(shown("notice-unread-n1998"));
}

TEST_F(Notices, AnEmptyListShowsTheEmptyState) {
    open("/notices", "page-notices");
    ASSERT_TRUE(waitUntil([&] { return shown("notice-empty-state"); }));
    EXPECT_FALSE(shown("notice-mark-all-read"));
    EXPECT_FALSE(shown("notice-spinner"));
}

TEST_F(Notices, Screenshots) {
    addNotice(
        "a", "Maintenance tonight", "2026-01-05T10:00:00Z",
        "Singapore nodes restart briefly at 02:00 UTC. Connections move to the next node on their own.");
    addNotice("b", "New zones", "2026-01-05T12:00:00Z", "Frankfurt and Osaka are now open to every member.");
    addNotice("c", "Welcome", "2026-01-04T12:00:00Z", "Thanks for trying the app.");
    // One read notice puts both card styles into the picture.
    markReadOnBackend("c");
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        theme(mode);
        const QString suffix = mode == app::ThemeMode::dark ? "dark" : "light";
        // The first round stores the ids as seen, so the second theme would get no pop-up unless
        // the bell's process state and the stored list were both cleared before the dashboard
        // opens.
        app::NoticeBellModel::resetProcessState();
        ASSERT_TRUE(prefs->remove(seenKey()).ok());
        dashboard();
        ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
        picture("notice-popup-" + suffix);
        closePopup();
        picture("notice-bell-" + suffix);
        open("/notices", "page-notices");
        ASSERT_TRUE(waitUntil([&] { return shown("notice-card-a"); }));
        picture("notices-" + suffix);
    }
    // The loop ended on the dark theme, which still applies to the Arabic pictures.
    language("ar");
    composed->router()->go("/dashboard");
    // The old page must be gone first, or its card would satisfy the wait below before the new
    // page is drawn.
    ASSERT_TRUE(waitUntil([&] { return !item("page-notices"); }));
    open("/notices", "page-notices");
    ASSERT_TRUE(waitUntil([&] { return shown("notice-card-a"); }));
    picture("notices-dark-ar");
    app::NoticeBellModel::resetProcessState();
    ASSERT_TRUE(prefs->remove(seenKey()).ok());
    composed->router()->go("/shop");
    dashboard();
    ASSERT_TRUE(waitUntil([&] { return popupShown(); }));
    picture("notice-popup-dark-ar");
    closePopup();
    picture("notice-bell-dark-ar");
}

}  // namespace
