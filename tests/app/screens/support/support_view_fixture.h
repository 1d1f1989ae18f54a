/*
 * Runs the composed app in an offscreen window against the development backend and gives page
 * tests the means to look at it and operate it. SetUp clears state shared by the process, signs
 * the user in and only then builds the app, so that it starts with a session. Tests look items up
 * by object name and send real mouse and key events to the window. Time moves through advance(),
 * which first lets open requests finish. Teardown takes the app down before the window engine it
 * was built on, and both before the base's world.
 */
#pragma once
// The support area's pages in the app root's real QML on the offscreen
// platform, over the real HTTP stack against the development backend with a
// signed-in user: items found by objectName and clicked, pictures saved under
// the build folder.
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/api/pooled_http_client.h"
#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/dashboard/motion_settings.h"
#include "app/screens/landing/landing_services.h"
#include "app/screens/support/notice_bell_model.h"
#include "app/screens/support/notice_popup_seen_store.h"
#include "tests/app/screens/support/support_fixture.h"
#include "tests/app/vpn/config/config_fixture.h"
#include "tests/support/composed_app.h"
#include "tests/support/quick_items.h"

namespace supportview {

using base::Json;
using devbackend::Answer;
using namespace std::chrono_literals;
using testsupport::onScreen;
using testsupport::waitUntil;

// The landing page stays still: the tests begin on the signed-in dashboard.
class IdleLanding : public app::LandingServices {
public:
    bool hasProvider() const override { return true; }
    bool hasRestoredSession() const override { return true; }
    bool isEndpointUnavailable() const override { return false; }
    bool hasSession() const override { return true; }
    // Suspends for 24 hours instead of returning, so the landing sequence stays unfinished and
    // cannot navigate away while a test runs, unless the clock is moved that far.
    QCoro::Task<void> startLandingSequence() override { co_await base::sleepFor(std::chrono::hours(24)); }
    QCoro::Task<void> forceStartupSequence() override { co_return; }
    QCoro::Task<bool> checkAuthStatus(bool) override { co_return true; }
    QCoro::Task<bool> createGuestAccount() override { co_return false; }
    QCoro::Task<void> loadShopData() override { co_return; }
};

class SupportView : public configtest::BackendFixture {
protected:
    // Order matters: the globals are reset and the session is set before compose(), because the
    // app begins to work as soon as it is built.
    void SetUp() override {
        BackendFixture::SetUp();
        app::resetTapThrottle();
        app::NoticeBellModel::resetProcessState();
        app::resetSeenIdsFallback();
        // Reduced motion keeps animations from delaying clicks and blurring pictures. It is set on
        // a process-wide object, so TearDown has to turn it off again.
        app::MotionSettings::instance().setReduceMotion(true);
        app::RootClient::instance().setRoomId();
        app::ApiService::resetInstance();
        // The base supplies a token but not this id, so the id is looked up on the backend through
        // the token.
        userId = backend->withState([&](devbackend::State& s) { return s.userByToken(token)->id; });
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().setCurrentUser(Json{{"id", userId}, {"uuid", "uuid-" + userId}});
        // No notices unless a test puts some up.
        backend->withState([](devbackend::State& s) { s.notices() = Json::array(); });
        compose();
    }
    void TearDown() override {
        // Answers still on the way would land on the next test's client.
        quiet();
        // The composition was built on a reference to the engine, so it has to go first.
        composed.reset();
        windowed.reset();
        app::MotionSettings::instance().setReduceMotion(false);
        app::ApiService::resetInstance();
        BackendFixture::TearDown();
    }

    // The app's root over this test's store.
    void compose() {
        windowed = std::make_unique<platform::toolkit::Engine>(platform::toolkit::Engine::Mode::Windowed);
        // A narrow, tall window. Its size is fixed before the app is built, so layout and pictures
        // are the same in each run.
        windowed->view()->resize(420, 860);
        windowed->view()->show();
        app::AppCompositionOptions options;
        options.wrapLandingServices =
            [](const std::shared_ptr<app::LandingServices>&) -> std::shared_ptr<app::LandingServices> {
            // The services passed in are ignored and replaced by the idle ones, which report a
            // signed-in user.
            return std::make_shared<IdleLanding>();
        };
        composed = testsupport::composeShownApp(*windowed, prefs, std::move(options));
        // Ends compose() only; a caller that goes on has to check for the failure itself.
        ASSERT_TRUE(composed);
    }

    // A new window and root over the same store, as after a restart of the program.
    void restart() {
        quiet();
        composed.reset();
        windowed.reset();
        // Objects that asked to be deleted later would otherwise still be alive beside the new
        // window and root.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A real restart would lose what is held in memory, so this is cleared while the
        // preference store is kept. The session in ApiService is left alone, so the user is still
        // signed in.
        app::NoticeBellModel::resetProcessState();
        compose();
    }

    // No request on the wire: a jump of the virtual clock would time it out.
    void quiet() { supporttest::settleRequests(); }
    // Settles only before the jump. What the jump starts may still be on its way on return, so a
    // caller waits for its effect or calls quiet() before counting requests.
    void advance(base::Millis by) {
        quiet();
        time.advance(by);
    }

    // ---- the backend's data ----
    void addTicket(std::int64_t id, const std::string& subject, const std::string& content,
                   const std::string& status, Json responses = Json::array(),
                   const std::string& created = "2026-01-01T00:00:00Z") {
        backend->withState([&](devbackend::State& s) {
            devbackend::Ticket t;
            t.id = id;
            t.subject = subject;
            t.content = content;
            t.status = status;
            t.responses = std::move(responses);
            t.createdAt = t.updatedAt = created;
            // Appended, so tickets keep the order in which they were added and tests can reach the
            // first one as index 0.
            s.userById(userId)->tickets.push_back(std::move(t));
            return 0;
        });
    }
    void addNotice(const std::string& id, const std::string& title, const std::string& created,
                   const std::string& content = "Details follow.") {
        backend->withState([&](devbackend::State& s) {
            s.notices().push_back(Json{{"id", id},
                                       {"title", title},
                                       {"content", content},
                                       {"status", "published"},
                                       {"created_at", created},
                                       {"updated_at", created}});
            return 0;
        });
    }
    // Requests to a concrete path ("POST /notices/a%2Fb/read"), as sent.
    std::size_t sentTo(const std::string& methodAndPath) {
        // The first blank divides the two parts: "POST /notices/a%2Fb/read" gives "POST" and
        // "/v1/notices/a%2Fb/read". The path is compared as text without decoding, so an id with a
        // slash must be passed in its encoded form.
        const auto blank = methodAndPath.find(' ');
        const std::string method = methodAndPath.substr(0, blank),
                          path = "/v1" + methodAndPath.substr(blank + 1);
        std::size_t n = 0;
        for (const auto& r : backend->requests()) n += r.method == method && r.path == path ? 1 : 0;
        return n;
    }

    // ---- the window ----
    QQuickWindow* window() { return windowed->view(); }
    QQuickItem* item(const QString& name) {
        // Gives null when nothing matches, which callers use to wait for an item to appear or to
        // go.
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    QQuickItem* itemIn(const QString& outer, const QString& name) {
        // Names such as "support-ticket-dot" occur in each card, so the search is kept within one
        // outer item. Finding an item does not mean it is visible; onScreen tells that.
        QQuickItem* o = item(outer);
        return o ? testsupport::findItem(o, name) : nullptr;
    }
    bool shown(const QString& name) { return onScreen(item(name)); }
    QString textOf(const QString& name) { return testsupport::textOf(item(name)); }
    QString textIn(const QString& outer, const QString& name) {
        QQuickItem* t = itemIn(outer, name);
        // A missing item gets a text of its own, so a failed comparison tells it apart from an
        // item with empty text.
        return t ? t->property("text").toString() : "<none>";
    }
    QString localeName() { return testsupport::localeNameOf(*composed); }
    QString toast() { return composed->messenger()->showing() ? composed->messenger()->text() : QString(); }
    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    void click(const QString& name) {
        // A frame is drawn first so that the position used below includes the latest layout.
        nextFrame();
        QQuickItem* target = item(name);
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        // The centre is converted to scene coordinates: an item of 100 by 40 at (20, 300) is
        // clicked at (70, 320). The event goes to the window and not to the item, so something
        // lying on top would receive it.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void typeInto(const QString& name, const QString& text) {
        // The click gives the field the focus, without which the key events would not reach it.
        click(name);
        for (const QChar c : text) {
            // The character travels as the event's text and the key code stays unknown, so any
            // character can be typed without a key table. The events are sent and not posted, so
            // the text has been handled on return.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(window(), &press);
            QCoreApplication::sendEvent(window(), &release);
        }
    }
    // Opens a page over the dashboard and waits until it has slid in.
    void open(const QString& location, const QString& page) {
        // The dashboard is made the base and the page is pushed on top, so going back from the
        // page has somewhere to lead.
        composed->router()->go("/dashboard");
        composed->router()->push(location);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* p = item(page);
            // Being on screen is not enough: while the page is still sliding or fading in, a click
            // would be aimed at a moving item.
            return onScreen(p) && p->mapToScene({0, 0}).x() == 0 && p->opacity() == 1;
        })) << page.toStdString();
    }
    // Saves the window as support/<name>.png under the build folder.
    void picture(const QString& name) {
        // Two frames, so that changes which the first one brings about are drawn before the window
        // is grabbed.
        nextFrame();
        nextFrame();
        const QString out =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/screenshots/support";
        // Creates missing folders and also succeeds when they already exist.
        QDir().mkpath(out);
        EXPECT_TRUE(window()->grabWindow().save(out + "/" + name + ".png")) << name.toStdString();
    }
    void theme(app::ThemeMode mode) { ASSERT_TRUE(composed->settingsStore()->setThemeMode(mode).ok()); }
    void language(const std::string& code) {
        ASSERT_TRUE(composed->settingsStore()->setAppLanguage(code).ok());
        // Storing the language and applying it are separate steps, so the wait is for the app's
        // locale and not for the store.
        ASSERT_TRUE(waitUntil([&] { return localeName().toStdString() == code; })) << code;
    }

    // Declared before composed, so that without TearDown, too, the members are destroyed in the
    // right order: composition first, then engine.
    std::unique_ptr<platform::toolkit::Engine> windowed;
    std::unique_ptr<app::AppComposition> composed;
    std::string userId;
};

}  // namespace supportview
