/*
 * Brings up the app in a shown window for a signed-in user and gives tests the means to drive the
 * referral page and read it back. SetUp seeds that user at the backend before the app is composed,
 * so the page's first loads already find the data, then goes to the dashboard and pushes the page
 * on top. Tests change the backend through withUser, act through tab, click and reveal, and read
 * by object name through item, textOf and textIn. Effects appear later than the action behind
 * them, so the helpers wait for a condition or a frame.
 */
#pragma once
// The referral page in the app root's real QML against the development
// backend, signed in as a user with a code, a tier of level 2, a downline of
// two levels and twelve commission records.
#include <QDir>
#include <QQuickWindow>
#include <QTest>

#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/wallet/wallet_data.h"
#include "tests/app/vpn/config/config_fixture.h"
#include "tests/support/composed_app.h"
#include "tests/support/quick_items.h"

namespace referraltest {

using base::Json;
using devbackend::Answer;
using namespace std::chrono_literals;
using testsupport::onScreen;
using testsupport::waitUntil;

inline std::string isoAgo(std::chrono::minutes ago) {
    return base::UtcTime::fromEpochMs(base::UtcTime::now().epochMs() - ago.count() * 60'000).toIso8601();
}

// Commission is in cents: 50 is shown as A$0.50. The code and user id follow from the id, so id 4
// gives "K4" and "5004".
inline Json member(std::int64_t id, std::int64_t commission, std::int64_t count, const std::string& created) {
    Json m{{"id", id},       {"code", "K" + std::to_string(id)}, {"user_id", std::to_string(5000 + id)},
           {"count", count}, {"commission", commission},         {"status", "active"}};
    // An empty time leaves the key out altogether, which is how a member without a join time is
    // made.
    if (!created.empty()) m["created_at"] = created;
    return m;
}

struct ReferralPage : configtest::BackendFixture {
    platform::toolkit::Engine windowed{platform::toolkit::Engine::Mode::Windowed};
    std::unique_ptr<app::AppComposition> composed;

    // Read once in SetUp, so a derived fixture has to set it in its constructor.
    QSize windowSize{420, 860};

    void SetUp() override {
        BackendFixture::SetUp();
        app::RootClient::instance().setRoomId();
        // The reset comes before the token and the user, which belong to the new instance.
        app::ApiService::resetInstance();
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().setCurrentUser(Json{{"id", "u1"}, {"email", "ann@example.com"}});
        withUser([](devbackend::User& u) {
            u.referralCode = "ANN42";
            u.affiliateTier = 2;
            const std::string thisMonth = isoAgo(0min);
            // Level 1 adds up to 100 + 900 + 50 = 1050 over three members, of whom one has this
            // month's time, one has none and one joined long ago. Level 2 is a single member with
            // 5000.
            u.downline = Json::array({
                Json::array({member(1, 100, 3, thisMonth), member(2, 900, 1, ""),
                             member(3, 50, 0, "2020-01-01T00:00:00Z")}),
                Json::array({member(4, 5000, 7, thisMonth)}),
            });
            // by_distance repeats the downline's sums, 1050 and 5000; the other figures are set on
            // their own and do not follow from it.
            u.commissionStats = Json{{"total_earned", 60000},
                                     {"this_month", 1234},
                                     {"total_count", 4},
                                     {"total_commission", 60000},
                                     {"by_distance", {{"1", 1050}, {"2", 5000}}}};
            Json records = Json::array();
            // One entry for each of the twelve records. The jump from 4 to 7 shows that a row's
            // level comes from its distance and not from its position.
            const int levels[] = {1, 2, 3, 4, 7, 1, 1, 1, 1, 1, 1, 1};
            for (int i = 0; i < 12; ++i)
                records.push_back(Json{{"id", 100 + i},
                                       {"aff_id", 1},
                                       {"src_id", i},
                                       {"amount", 1234},
                                       {"distance", levels[i]},
                                       {"created_at", "2025-03-05T23:30:00Z"}});
            u.commissionRecords = records;
        });

        // No notices: their pop-up on the dashboard would cover the page.
        backend->withState([](devbackend::State& s) {
            s.notices() = Json::array();
            return 0;
        });
        windowed.view()->resize(windowSize);
        windowed.view()->show();
        composed = testsupport::composeShownApp(windowed, prefs);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null composition.
        ASSERT_TRUE(composed);
        // The dashboard lies below the pushed page, so a test can pop the referral page and open
        // it again.
        composed->router()->go("/dashboard");
        openReferral();
    }
    void TearDown() override {
        // The app goes first, while the service, the window and the backend it was composed with
        // still exist.
        composed.reset();
        app::ApiService::resetInstance();
        BackendFixture::TearDown();
    }

    // Pages named `name` under `at`.
    static int countItems(QQuickItem* at, const QString& name) {
        // Counts the item itself and all its descendants, shown or not, so a page still leaving
        // after a pop is counted too.
        int n = at->objectName() == name ? 1 : 0;
        for (QQuickItem* child : at->childItems()) n += countItems(child, name);
        return n;
    }
    // Waits for the one page to finish sliding in, at x 0, and to show the code. It expects
    // "ANN42", so a test that signs in another user has to push the page and wait by itself.
    void openReferral() {
        composed->router()->push("/referral");
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* page = item("page-referral");
            return countItems(window()->contentItem(), "page-referral") == 1 && onScreen(page) &&
                   page->mapToScene({0, 0}).x() == 0 && textOf("referral-code") == "ANN42";
        }));
    }
    // Takes 0 to 3. It waits until the tab's content is on screen, not until its loads are done;
    // tests wait for those separately.
    void tab(int index) {
        click(QString("referral-tab-%1").arg(index));
        ASSERT_TRUE(waitUntil([&] { return onScreen(item(tabNames[index])); }));
    }
    // The order has to match the numbers in the referral-tab-N names.
    static constexpr const char* tabNames[] = {"referral-invite", "referral-tiers", "referral-downline",
                                               "referral-earnings"};
    template <typename F>
    void withUser(F&& f) {
        // The callback's own result is dropped, so it may return nothing. The token must belong to
        // an open session.
        backend->withState([&](devbackend::State& s) {
            f(*s.userByToken(token));
            return 0;
        });
    }
    QQuickWindow* window() { return windowed.view(); }
    QQuickItem* item(const QString& name) {
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    QString textOf(const QString& name) { return testsupport::textOf(item(name)); }
    QString textIn(const QString& holder, const QString& name) {
        QQuickItem* c = item(holder);
        QQuickItem* t = c ? testsupport::findItem(c, name) : nullptr;
        return t ? t->property("text").toString() : "<none>";
    }
    QString localeName() { return testsupport::localeNameOf(*composed); }
    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    void click(const QString& name) {
        // A frame passes first so that the centre is taken from the settled layout.
        nextFrame();
        QQuickItem* target = item(name);
        // This leaves click only; the calling test runs on after the failure.
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Scrolls the list `list` until its row `index` is in sight; rows out of
    // sight have no delegate, so a row is looked up only after this.
    void reveal(const QString& list, int index) {
        QQuickItem* view = item(list);
        ASSERT_TRUE(view) << list.toStdString();
        // Scrolls just far enough to show the whole row, and not at all if it is already in view.
        // The value goes as a plain int because the method is called by name.
        constexpr int kContain = 4;  // ListView.Contain
        ASSERT_TRUE(
            QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContain)));
        nextFrame();
    }
    void toTop(const QString& list) {
        ASSERT_TRUE(QMetaObject::invokeMethod(item(list), "positionViewAtBeginning"));
        nextFrame();
    }
    // The part of `name` that the list `list` shows: its top and bottom lie within the list.
    bool inList(const QString& list, const QString& name) {
        QQuickItem* view = item(list);
        QQuickItem* row = item(name);
        if (!view || !onScreen(row)) return false;
        // Measured in the list's own coordinates: in a list 300 high, a row of 50 fits at y 250
        // but not at 260, where it ends at 310.
        const QPointF top = row->mapToItem(view, QPointF(0, 0));
        return top.y() >= 0 && top.y() + row->height() <= view->height();
    }
    bool inWindow(const QString& name) {
        QQuickItem* i = item(name);
        return onScreen(i) && i->mapToScene({0, i->height()}).y() <= window()->height();
    }
    void savePicture(const QString& file) {
        nextFrame();
        nextFrame();
        const QString out =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/referral";
        // Creates missing parents and succeeds if the folder exists; saving the image would not
        // create it.
        QDir().mkpath(out);
        EXPECT_TRUE(window()->grabWindow().save(out + "/" + file)) << file.toStdString();
    }
    QString toast() { return composed->messenger()->text(); }
};

}  // namespace referraltest
