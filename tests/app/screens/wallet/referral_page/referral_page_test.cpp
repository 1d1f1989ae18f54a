// The referral page in the app root's real QML against the development
// backend: each tab's loads once per visit (counted at the backend), the
// tiers, downline and earnings tabs over fixture data, "new this month" with
// and without creation times, a sign-out and another user's sign-in, and
// screenshots of each tab in light, dark and Arabic.
#include "tests/app/vpn/config/config_fixture.h"

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/wallet/wallet_data.h"
#include "app/vpn/watchers/connection_change_watcher.h"
#include "app/vpn/watchers/node_selection_attach.h"
#include "tests/support/quick_items.h"

#include <QDir>
#include <QQuickWindow>
#include <QTest>

namespace {

using base::Json;
using devbackend::Answer;
using namespace std::chrono_literals;
using testsupport::onScreen;
using testsupport::waitUntil;

std::string isoAgo(std::chrono::minutes ago) {
    return base::UtcTime::fromEpochMs(base::UtcTime::now().epochMs() - ago.count() * 60'000).toIso8601();
}

Json member(std::int64_t id, std::int64_t commission, std::int64_t count, const std::string& created) {
    Json m{{"id", id}, {"code", "K" + std::to_string(id)}, {"user_id", std::to_string(5000 + id)},
           {"count", count}, {"commission", commission}, {"status", "active"}};
    if (!created.empty()) m["created_at"] = created;
    return m;
}

struct ReferralPage : configtest::BackendFixture {
    platform::toolkit::Engine windowed{platform::toolkit::Engine::Mode::Windowed};
    std::unique_ptr<app::AppComposition> composed;

    void SetUp() override {
        BackendFixture::SetUp();
        app::RootClient::instance().setRoomId();
        app::ApiService::resetInstance();
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().currentUser = Json{{"id", "u1"}, {"email", "ann@example.com"}};
        withUser([](devbackend::User& u) {
            u.referralCode = "ANN42";
            u.affiliateTier = 2;
            const std::string thisMonth = isoAgo(0min);
            u.downline = Json::array({
                Json::array({member(1, 100, 3, thisMonth), member(2, 900, 1, ""), member(3, 50, 0, "2020-01-01T00:00:00Z")}),
                Json::array({member(4, 5000, 7, thisMonth)}),
            });
            u.commissionStats = Json{{"total_earned", 60000}, {"this_month", 1234}, {"total_count", 4},
                                     {"total_commission", 60000}, {"by_distance", {{"1", 1050}, {"2", 5000}}}};
            Json records = Json::array();
            const int levels[] = {1, 2, 3, 4, 7, 1, 1, 1, 1, 1, 1, 1};
            for (int i = 0; i < 12; ++i)
                records.push_back(Json{{"id", 100 + i}, {"aff_id", 1}, {"src_id", i}, {"amount", 1234},
                                       {"distance", levels[i]}, {"created_at", "2025-03-05T23:30:00Z"}});
            u.commissionRecords = records;
        });

        // No notices: their pop-up on the dashboard would cover the page.
        backend->withState([](devbackend::State& s) {
            s.notices() = Json::array();
            return 0;
        });
        windowed.view()->resize(420, 860);
        windowed.view()->show();
        app::AppCompositionOptions options;
        options.openStore = [store = prefs] { return base::Result<std::shared_ptr<platform::PreferenceStore>>(store); };
        options.systemLocales = {"en-AU"};
        composed = std::make_unique<app::AppComposition>(&windowed, std::move(options));
        app::detachNodeSelection();
        app::detachConnectionWatcher();
        ASSERT_TRUE(composed->show().ok());
        ASSERT_TRUE(waitUntil([&] { return composed->settingsStore()->loaded().done(); }));
        ASSERT_TRUE(waitUntil([&] { return localeName() == "en"; }));
        composed->router()->go("/dashboard");
        openReferral();
    }
    void TearDown() override {
        composed.reset();
        app::ApiService::resetInstance();
        BackendFixture::TearDown();
    }

    // Pages named `name` under `at`.
    static int countItems(QQuickItem* at, const QString& name) {
        int n = at->objectName() == name ? 1 : 0;
        for (QQuickItem* child : at->childItems()) n += countItems(child, name);
        return n;
    }
    void openReferral() {
        composed->router()->push("/referral");
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* page = item("page-referral");
            return countItems(window()->contentItem(), "page-referral") == 1 && onScreen(page) &&
                   page->mapToScene({0, 0}).x() == 0 && textOf("referral-code") == "ANN42";
        }));
    }
    void tab(int index) {
        click(QString("referral-tab-%1").arg(index));
        ASSERT_TRUE(waitUntil([&] { return onScreen(item(tabNames[index])); }));
    }
    static constexpr const char* tabNames[] = {"referral-invite", "referral-tiers", "referral-downline", "referral-earnings"};
    template <typename F>
    void withUser(F&& f) {
        backend->withState([&](devbackend::State& s) {
            f(*s.userByToken(token));
            return 0;
        });
    }
    QQuickWindow* window() { return windowed.view(); }
    QQuickItem* item(const QString& name) { return testsupport::findShownItem(window()->contentItem(), name); }
    QString textOf(const QString& name) { return item(name) ? item(name)->property("text").toString() : "<none>"; }
    QString textIn(const QString& holder, const QString& name) {
        QQuickItem* c = item(holder);
        QQuickItem* t = c ? testsupport::findItem(c, name) : nullptr;
        return t ? t->property("text").toString() : "<none>";
    }
    QString localeName() {
        return composed->root()->property("l10n").value<QObject*>()->property("localeName").toString();
    }
    void nextFrame() {
        int frames = 0;
        const auto counting = QObject::connect(window(), &QQuickWindow::frameSwapped, [&] { ++frames; });
        window()->update();
        EXPECT_TRUE(waitUntil([&] { return frames > 0; }));
        QObject::disconnect(counting);
    }
    void click(const QString& name) {
        nextFrame();
        QQuickItem* target = item(name);
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    bool inWindow(const QString& name) {
        QQuickItem* i = item(name);
        return onScreen(i) && i->mapToScene({0, i->height()}).y() <= window()->height();
    }
    void savePicture(const QString& file) {
        nextFrame();
        nextFrame();
        const QString out = qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/referral";
        QDir().mkpath(out);
        EXPECT_TRUE(window()->grabWindow().save(out + "/" + file)) << file.toStdString();
    }
    QString toast() { return composed->messenger()->text(); }
};

}  // namespace

TEST_F(ReferralPage, EachTabLoadsOncePerVisit) {
    // Opening: the invite tab's code and short domains.
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GET /affiliate") == 1; }));
    EXPECT_EQ(requestsTo("POST /affiliate"), 0u);
    // Tiers: the rules and the downline, not the code again.
    tab(1);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /affiliate") == 1; }));
    // Downline: marked by the tiers tab, nothing more.
    tab(2);
    tab(3);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /commission") == 1; }));
    tab(0);
    tab(1);
    tab(2);
    nextFrame();
    EXPECT_EQ(requestsTo("GET /affiliate"), 1u);
    EXPECT_EQ(requestsTo("POST /affiliate"), 1u);
    EXPECT_EQ(requestsTo("POST /commission"), 1u);

    // The refresh on the downline tab reloads only the downline.
    click("referral-refresh");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /affiliate") == 2; }));
    EXPECT_EQ(requestsTo("POST /commission"), 1u);
    // The earnings tab's own refresh forces its load past the reuse window.
    tab(3);
    click("referral-refresh");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /commission") == 2; }));
}

TEST_F(ReferralPage, TiersDownlineAndEarningsOverFixtures) {
    tab(1);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-level-2")) && onScreen(item("referral-next-tier")); }));
    EXPECT_FALSE(item("referral-level-3")) << "a tier of level 2 shows two levels";
    ASSERT_TRUE(waitUntil([&] {
        return textIn("referral-level-1", "referral-level-members") == "3" &&
               textIn("referral-level-1", "referral-level-commission") == "A$10.50";
    }));
    EXPECT_EQ(textOf("referral-first-payment-percent"), "30%");
    EXPECT_EQ(textIn("referral-level-1", "referral-level-rate"), "20%");
    EXPECT_EQ(textIn("referral-level-1", "referral-level-members"), "3");
    // One of three joined this month: the one without a time is not new.
    EXPECT_EQ(textIn("referral-level-1", "referral-level-new"), "+1");
    EXPECT_EQ(textIn("referral-level-1", "referral-level-commission"), "A$10.50");
    EXPECT_EQ(textIn("referral-level-2", "referral-level-rate"), "10%");
    EXPECT_EQ(textIn("referral-level-2", "referral-level-new"), "+1");
    EXPECT_EQ(textOf("referral-next-tier-name"), "Gold");
    EXPECT_EQ(textOf("referral-next-members"), "4 / 20");
    EXPECT_EQ(textOf("referral-next-commission"), "A$600.00 / A$500.00");

    tab(2);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-downline-row-4")); }));
    EXPECT_EQ(textIn("referral-downline-row-1", "referral-downline-commission"), "A$50.00") << "by commission";
    EXPECT_EQ(textIn("referral-downline-row-1", "referral-downline-count"), "7");
    EXPECT_EQ(textIn("referral-downline-row-4", "referral-downline-commission"), "A$0.50");

    tab(3);
    ASSERT_TRUE(waitUntil([&] { return textOf("referral-record-count") == "12"; }));
    EXPECT_TRUE(item("referral-record-9"));
    EXPECT_FALSE(item("referral-record-10")) << "ten rows at most";
    EXPECT_EQ(textIn("referral-record-0", "referral-record-level"), "D1");
    EXPECT_EQ(textIn("referral-record-3", "referral-record-level"), "D4");
    EXPECT_EQ(textIn("referral-record-4", "referral-record-level"), "D7");
    EXPECT_EQ(textIn("referral-record-0", "referral-record-date"), "5 Mar 2025");
    EXPECT_EQ(textIn("referral-record-0", "referral-record-amount"), "+A$12.34");
    EXPECT_EQ(textOf("referral-earnings-amount"), "A$12.34");
    EXPECT_EQ(textOf("referral-earnings-label"), "This Month");
    click("referral-period-year");
    ASSERT_TRUE(waitUntil([&] { return textOf("referral-earnings-amount") == "A$600.00"; }));
    EXPECT_EQ(textOf("referral-earnings-label"), "Total Earnings");
}

TEST_F(ReferralPage, AnotherUserSeesOnlyTheirOwnFigures) {
    tab(2);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-downline-row-4")); }));
    composed->router()->pop();
    composed->apiProvider()->resetAfterSignOut();
    app::ApiService::instance().forgetSessionFields();
    const std::string other = backend->withState([](devbackend::State& s) {
        const std::string token = s.openSession(s.createUser("active"));
        s.userByToken(token)->referralCode = "BOB77";
        s.userByToken(token)->downline = Json::array({Json::array()});
        return token;
    });
    app::ApiService::instance().setSessionToken(other);
    app::ApiService::instance().currentUser = Json{{"id", "u2"}, {"email", "bob@example.com"}};
    composed->router()->push("/referral");
    ASSERT_TRUE(waitUntil([&] { return countItems(window()->contentItem(), "page-referral") == 1 && textOf("referral-code") == "BOB77"; }));
    tab(2);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-downline-empty")); }));
    EXPECT_FALSE(item("referral-downline-row-1"));
}

TEST_F(ReferralPage, Screenshots) {
    const auto shoot = [&](const QString& suffix) {
        for (int i = 0; i < 4; ++i) {
            tab(i);
            savePicture(QString("referral-tab%1-%2.png").arg(i).arg(suffix));
        }
    };
    ASSERT_TRUE(composed->settingsStore()->setThemeMode(app::ThemeMode::light).ok());
    shoot("light");
    ASSERT_TRUE(composed->settingsStore()->setThemeMode(app::ThemeMode::dark).ok());
    shoot("dark");
    ASSERT_TRUE(composed->settingsStore()->setAppLanguage("ar").ok());
    ASSERT_TRUE(waitUntil([&] { return localeName() == "ar"; }));
    composed->router()->pop();
    openReferral();
    shoot("dark-ar");
}
