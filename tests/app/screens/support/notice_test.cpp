// The notices against the development backend: the four operations and the
// provider's list and count, the bell's badge, its 60 s throttle and 300 s
// timer on the virtual clock, the pop-up of the newest unseen notice once per
// user across a restart (200 ids kept), and the notices page's marks.
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/support/notice_bell_model.h"
#include "app/screens/support/notice_operations.h"
#include "app/screens/support/notice_popup_seen_store.h"
#include "app/screens/support/notices_page_model.h"
#include "tests/app/screens/support/support_fixture.h"

using base::Json;
using devbackend::Answer;
using testsupport::run;
using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace {

struct NoticeTest : supporttest::SupportDataFixture {
    app::LocalizationScope l10n;
    app::OstrelMessenger messenger;
    std::unique_ptr<app::SupportContext> context;
    const app::AppLocalizationsEn en;

    void SetUp() override {
        SupportDataFixture::SetUp();
        app::NoticeBellModel::resetProcessState();
        app::resetSeenIdsFallback();
        ASSERT_TRUE(run(l10n.load(app::AppLocale("en"))));
        context = std::make_unique<app::SupportContext>(api.get(), support.get(), nullptr, &messenger, &l10n);
        backend->withState([](devbackend::State& s) { s.notices() = Json::array(); });
    }
    void TearDown() override {
        context.reset();
        SupportDataFixture::TearDown();
    }
    void setNotices(Json notices) {
        backend->withState([&](devbackend::State& s) { s.notices() = std::move(notices); });
    }
    static Json notice(const std::string& id, const std::string& createdAt,
                       const std::string& title = "Title") {
        return Json{{"id", id}, {"title", title}, {"content", "Body of " + id}, {"created_at", createdAt}};
    }
    std::size_t sent(const std::string& route) { return backend->requestsTo(route).size(); }
    void settle() { supporttest::settleRequests(); }
};

TEST_F(NoticeTest, LoadKeepsCompleteNoticesAndTakesTheCount) {
    backend->script(
        "GET /notices",
        Answer::envelope(
            0, "ok",
            Json{{"notices",
                  Json::array({Json{{"id", 42}, {"title", "a"}, {"content", "b"}},
                               Json{{"id", "x"}, {"title", ""}, {"content", "b"}},
                               Json{{"id", "y"}, {"title", "t"}, {"content", "c"}, {"is_read", true}}})},
                 {"unread_count", 3.7}}),
        "", 1);
    EXPECT_TRUE(run(app::loadNotices(*support)));
    ASSERT_EQ(support->notices().notices.size(), 2u);
    EXPECT_EQ(support->notices().notices[0].id, "42");
    EXPECT_EQ(support->notices().unreadNoticeCount, 3);

    // Without a number there, the count is of the unread ones kept.
    backend->script(
        "GET /notices",
        Answer::envelope(0, "ok",
                         Json{{"notices", Json::array({Json{{"id", 1}, {"title", "a"}, {"content", "b"}},
                                                       Json{{"id", 2}, {"title", ""}, {"content", "b"}}})},
                              {"unread_count", "9"}}),
        "", 1);
    EXPECT_TRUE(run(app::loadNotices(*support)));
    EXPECT_EQ(support->notices().unreadNoticeCount, 1);

    // A failure keeps both.
    backend->script("GET /notices", Answer::envelope(500, "down"), "", 1);
    EXPECT_FALSE(run(app::loadNotices(*support)));
    EXPECT_EQ(support->notices().notices.size(), 1u);
    EXPECT_EQ(support->notices().unreadNoticeCount, 1);

    // Two loads at once: the second answers false unsent.
    const std::size_t before = sent("GET /notices");
    base::Shared<bool> first(app::loadNotices(*support));
    EXPECT_FALSE(run(app::loadNotices(*support)));
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    EXPECT_TRUE(*first.peek());
    EXPECT_EQ(sent("GET /notices"), before + 1);

    // Signed out: emptied, unsent.
    app::ApiService::instance().setCurrentUser(std::nullopt);
    EXPECT_FALSE(run(app::loadNotices(*support)));
    EXPECT_TRUE(support->notices().notices.empty());
    EXPECT_EQ(support->notices().unreadNoticeCount, 0);
}

TEST_F(NoticeTest, MarksReachTheBackendAsOneSegment) {
    setNotices(Json::array({notice("a/b c", "2026-01-01T00:00:00Z"), notice("2", "2026-01-01T00:00:00Z")}));
    ASSERT_TRUE(run(app::loadNotices(*support)));
    ASSERT_EQ(support->notices().unreadNoticeCount, 2);

    EXPECT_FALSE(run(app::markNoticeRead(*support, "not listed")));
    EXPECT_TRUE(run(app::markNoticeRead(*support, "a/b c")));
    ASSERT_EQ(sentTo("POST /notices/a%2Fb%20c/read"), 1u);
    EXPECT_TRUE(support->notices().notices[0].isRead);
    EXPECT_EQ(support->notices().unreadNoticeCount, 1);
    EXPECT_TRUE(run(app::markNoticeRead(*support, "a/b c")));  // already read: unsent
    EXPECT_EQ(sentTo("POST /notices/a%2Fb%20c/read"), 1u);

    backend->script("POST /notices/read-all", Answer::envelope(500, "down"), "", 1);
    EXPECT_FALSE(run(app::markAllNoticesRead(*support)));
    EXPECT_FALSE(support->notices().notices[1].isRead);
    EXPECT_TRUE(run(app::markAllNoticesRead(*support)));
    EXPECT_TRUE(support->notices().notices[1].isRead);
    EXPECT_EQ(support->notices().unreadNoticeCount, 0);

    // With the count at 0 nothing is sent, even for unread listed notices.
    support->notices().notices[1].isRead = false;
    const std::size_t before = sent("POST /notices/read-all");
    EXPECT_TRUE(run(app::markAllNoticesRead(*support)));
    EXPECT_EQ(sent("POST /notices/read-all"), before);
    EXPECT_FALSE(support->notices().notices[1].isRead);
}

TEST_F(NoticeTest, AMarkStandsAgainstAListThatLeftTheBackendBeforeIt) {
    setNotices(Json::array({notice("a", "2026-01-02T00:00:00Z"), notice("b", "2026-01-01T00:00:00Z")}));
    ASSERT_TRUE(run(app::loadNotices(*support)));
    // The list the backend wrote before the mark, arriving after it.
    backend->script("GET /notices",
                    Answer::envelope(0, "ok",
                                     Json{{"notices", Json::array({notice("a", "2026-01-02T00:00:00Z"),
                                                                   notice("b", "2026-01-01T00:00:00Z")})},
                                          {"unread_count", 2}})
                        .after(400ms),
                    "", 1);
    bool loaded = false;
    base::spawn(
        [](app::SupportData& s, bool& done) -> QCoro::Task<void> {
            co_await app::loadNotices(s);
            done = true;
        }(*support, loaded),
        "test");
    ASSERT_TRUE(waitUntil([&] { return sent("GET /notices") == 2; }));
    ASSERT_TRUE(run(app::markNoticeRead(*support, "a")));
    ASSERT_TRUE(waitUntil([&] { return loaded; }));

    EXPECT_TRUE(support->notices().notices[0].isRead);
    EXPECT_FALSE(support->notices().notices[1].isRead);
    EXPECT_EQ(support->notices().unreadNoticeCount, 1);
}

TEST_F(NoticeTest, BadgeThrottleAndTimer) {
    struct Case {
        std::int64_t count;
        const char* badge;
    };
    // Signed out for the table: the bells ask nothing and show the count they find.
    const auto user = app::ApiService::instance().currentUser();
    app::ApiService::instance().setCurrentUser(std::nullopt);
    for (const Case& c : {Case{0, ""}, Case{7, "7"}, Case{99, "99"}, Case{100, "99+"}}) {
        support->notices().unreadNoticeCount = c.count;
        api->notifyListeners();
        app::NoticeBellModel bell;
        bell.setContext(context.get());
        EXPECT_EQ(bell.badgeText().toStdString(), c.badge) << c.count;
        app::NoticeBellModel::resetProcessState();
    }
    support->notices().unreadNoticeCount = 0;
    app::ApiService::instance().setCurrentUser(user);

    // Each ask finds one more unread notice, and the clock moves on only once the
    // bell shows it: an ask still unanswered when the virtual clock jumps would
    // time out there and be asked again.
    const auto unread = [&](int n) {
        Json notices = Json::array();
        for (int i = 1; i <= n; ++i) notices.push_back(notice(std::to_string(i), "2026-01-01T00:00:00Z"));
        setNotices(std::move(notices));
    };
    unread(1);
    const std::size_t asked = sent("GET /notices/unread-count");
    EXPECT_EQ(asked, 0u);
    app::NoticeBellModel bell;
    bell.setContext(context.get());  // the first ask ignores the throttle
    ASSERT_TRUE(waitUntil([&] { return bell.unreadCount() == 1; }));
    EXPECT_EQ(sent("GET /notices/unread-count"), asked + 1);
    // The count starts the pop-up's reload of the list; it must be back before
    // the clock jumps, or its timeout fires in the jump and it is sent again.
    ASSERT_TRUE(waitUntil([&] { return bell.popup().shown(); }));

    unread(2);
    time.advance(30s);
    EXPECT_FALSE(app::NoticeBellModel::refreshUnreadCountThrottled(support.get()));
    time.advance(30s);
    EXPECT_TRUE(app::NoticeBellModel::refreshUnreadCountThrottled(support.get()));
    ASSERT_TRUE(waitUntil([&] { return bell.unreadCount() == 2; }));
    EXPECT_EQ(sent("GET /notices/unread-count"), asked + 2);

    // The bell's own timer asks 300 s after the bell was made. Advance to that
    // moment and no further: past it, the request's 30 s timeout on the same
    // clock could fire before the loopback answer arrives.
    unread(3);
    time.advance(240s);
    ASSERT_TRUE(waitUntil([&] { return bell.unreadCount() == 3; }));
    EXPECT_EQ(sent("GET /notices/unread-count"), asked + 3);

    app::ApiService::instance().setCurrentUser(std::nullopt);
    time.advance(300s);
    settle();
    EXPECT_EQ(sent("GET /notices/unread-count"), asked + 3);
}

TEST_F(NoticeTest, PopupShowsTheNewestUnseenOncePerUserAcrossARestart) {
    setNotices(Json::array(
        {notice("10", "2026-01-01T10:00:00Z", "Ten"), notice("12", "2026-01-01T12:00:00Z", "Noon"),
         notice("11", "2026-01-01T11:00:00Z", "Eleven"), notice("9", "2026-01-01T13:00:00Z", "Read")}));
    backend->withState([&](devbackend::State& s) { s.userById(userId)->readNotices.insert("9"); });
    auto bell = std::make_unique<app::NoticeBellModel>();
    bell->setContext(context.get());
    ASSERT_TRUE(waitUntil([&] { return bell->popup().shown(); }));
    EXPECT_EQ(bell->popup().id, "12");
    EXPECT_EQ(bell->popup().more.toStdString(), en.moreUnreadInInbox(2));
    EXPECT_EQ(sent("GET /notices"), 1u);
    EXPECT_TRUE(app::NoticeBellModel::popupCheckRunning());
    const std::string key = "dravick.kestrune.v1.notice_popup_seen_ids.uuid-" + userId;
    EXPECT_EQ(prefs->readTextList(key).toOptional(), (std::vector<std::string>{"10", "12", "11"}));
    bell->closePopup();
    EXPECT_FALSE(app::NoticeBellModel::popupCheckRunning());

    // After a restart nothing pops up again for this user: the one reload for the count finds none unseen.
    bell.reset();
    app::NoticeBellModel::resetProcessState();
    support->notices().notices.clear();
    support->notices().unreadNoticeCount = 0;
    bell = std::make_unique<app::NoticeBellModel>();
    bell->setContext(context.get());
    ASSERT_TRUE(waitUntil([&] { return sent("GET /notices") == 2; }));
    settle();
    EXPECT_FALSE(bell->popup().shown());
    // The reload made the list longer, which checks again: no second reload for the same count.
    EXPECT_EQ(sent("GET /notices"), 2u);

    // Another user has a list of their own.
    bell.reset();
    app::NoticeBellModel::resetProcessState();
    app::ApiService::instance().setCurrentUser(Json{{"id", 77}});
    app::ApiService::instance().publishUser();
    support->notices().notices.clear();
    support->notices().unreadNoticeCount = 0;
    bell = std::make_unique<app::NoticeBellModel>();
    bell->setContext(context.get());
    ASSERT_TRUE(waitUntil([&] { return bell->popup().shown(); }));
    EXPECT_TRUE(prefs->readTextList("dravick.kestrune.v1.notice_popup_seen_ids.77").ok());
}

TEST_F(NoticeTest, TheSeenListKeepsTheNewest200) {
    app::SeenIds seen;
    for (int i = 0; i < 250; ++i) seen.add(std::to_string(i));
    app::saveSeenIds("k", seen);
    const auto stored = app::readSeenIds("k");
    ASSERT_EQ(stored.size(), 200u);
    EXPECT_EQ(stored.ids().front(), "50");
    EXPECT_EQ(stored.ids().back(), "249");
    EXPECT_EQ(app::seenIdsKey(std::nullopt), "dravick.kestrune.v1.notice_popup_seen_ids");
    EXPECT_EQ(app::seenIdsKey(Json{{"name", "x"}}), "dravick.kestrune.v1.notice_popup_seen_ids");
}

TEST_F(NoticeTest, NoticesPageMarksAndFailures) {
    setNotices(Json::array({notice("1", "2026-01-01T00:00:00Z"), notice("2", "2026-01-01T00:00:00Z")}));
    app::NoticesPageModel page;
    page.setContext(context.get());
    ASSERT_TRUE(
        waitUntil([&] { return static_cast<std::size_t>(page.rows()->rowCount()) == 2 && !page.loading(); }));
    EXPECT_EQ(page.unreadCount(), 2);

    page.markReadAt(0);
    ASSERT_TRUE(waitUntil([&] { return page.unreadCount() == 1; }));
    EXPECT_TRUE(page.rows()->get(0)["read"].toBool());
    page.markReadAt(0);  // a read card sends nothing
    settle();
    EXPECT_EQ(sentTo("POST /notices/1/read"), 1u);

    backend->script("POST /notices/read-all", Answer::envelope(500, "down"), "", 1);
    page.markAllRead();
    ASSERT_TRUE(waitUntil([&] { return messenger.showing(); }));
    EXPECT_EQ(messenger.text().toStdString(), en.unableToRefreshNotices());
    EXPECT_FALSE(page.rows()->get(1)["read"].toBool());

    // A pull while a load is running shows the failure once; the running load fills the list.
    messenger.hideCurrent();
    backend->script("GET /notices", Answer::pass().after(200ms), "", 1);
    page.reload(false);
    page.pullToRefresh();
    ASSERT_TRUE(waitUntil([&] { return messenger.showing(); }));
    ASSERT_TRUE(waitUntil([&] { return !page.loading(); }));
    EXPECT_EQ(static_cast<std::size_t>(page.rows()->rowCount()), 2u);
}

}  // namespace
