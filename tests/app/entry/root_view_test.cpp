// The app root's real QML as the app entry composes it, on the offscreen
// platform: pages found by objectName and clicked, the session-expired prompt,
// the window title and one picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/api/provider/api_provider.h"
#include "app/api/root_client.h"
#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/foundation/ui/route_table.h"
#include "app/foundation/ui/session_expired_prompt.h"
#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "base/log.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/toolkit/engine.h"
#include "platform/toolkit/method_channel.h"
#include "tests/support/host/fake_host.h"
#include "tests/support/quick_items.h"
#include "tests/support/wait.h"

namespace {

using platform::toolkit::Engine;
using testsupport::onScreen;
using testsupport::waitUntil;

// Composes the whole app on a windowed engine with a store in a temporary folder. Every test body
// starts with the settings loaded, the landing page on screen, the navigator idle and the prompt's
// dialog created.
class RootView : public ::testing::Test {
protected:
    // A fatal failure in here makes googletest skip the test body but still run TearDown, which
    // therefore has to work when nothing was composed yet.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(dir.path().toStdString()) / "prefs.db");
        ASSERT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
        // Set before the composition exists, so that the first window title is recorded too.
        branding.setMethodCallHandler(
            [this](const platform::toolkit::MethodCall& call, const platform::toolkit::MethodResult& result) {
                // An argument that is not text gives null and is recorded as "?", so a wrong type
                // shows up in the comparison instead of crashing the handler.
                const auto* title = call.arguments.getIf<std::string>();
                titles.push_back(call.method + ":" + (title ? *title : std::string("?")));
                result.success();
            });
        engine.view()->resize(390, 844);
        engine.view()->show();

        // Drops a session left in the process-wide service by an earlier test, which would
        // otherwise make this one start signed in.
        app::ApiService::resetInstance();
        app::AppCompositionOptions options;
        // A member needs an init-capture to be copied into the lambda; without it the lambda would
        // capture this instead of its own share of the store.
        options.openStore = [store = prefs] {
            return base::Result<std::shared_ptr<platform::PreferenceStore>>(store);
        };
        // A fixed locale keeps the tests independent of the machine's language; "en-AU" ends up as
        // the app language "en".
        options.systemLocales = {"en-AU"};
        composed = std::make_unique<app::AppComposition>(&engine, std::move(options));
        // A non-owning shortcut that dangles once composed is reset, so a test that tears the
        // composition down early must not use it afterwards.
        root = composed.get();
        auto shown = root->show();
        ASSERT_TRUE(shown.ok()) << shown.error();
        ASSERT_TRUE(waitUntil([&] { return root->settingsStore()->loaded().done(); }));
        ASSERT_TRUE(waitUntil([&] { return !localeName().isEmpty() && onScreen(item("page-landing")); }));
        // The page stack and the prompt load after the root's first frame.
        ASSERT_TRUE(waitUntil([&] { return idle() && dialog(); }));
    }
    void TearDown() override {
        // The composition goes first, while the channel and the client it works with still exist.
        // Resetting an empty pointer does nothing, so a test may already have done this itself.
        composed.reset();
        app::OstrelChannel::reset();
        app::RootClient::resetInstance();
    }

    // A session as sign-in leaves it.
    void signIn() {
        // Publishing comes last, so that whoever reacts to it finds both the token and the user in
        // place.
        app::ApiService& session = app::ApiService::instance();
        session.setSessionToken("token");
        session.setCurrentUser(base::Json{{"id", "u1"}});
        session.publishUser();
    }

    QQuickWindow* window() { return engine.view(); }
    // A found item can still be hidden, as a prepared page is, so visibility has to be asked
    // separately with onScreen(). The result is null when nothing matches.
    QQuickItem* item(const QString& name) {
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    QString localeName() {
        return root->root()->property("l10n").value<QObject*>()->property("localeName").toString();
    }
    // Searches the object tree and not the items shown in the window, so the dialog is found while
    // closed too. It is null until the prompt has loaded, which SetUp waits for before
    // dialogOpen() dereferences it.
    QObject* dialog() { return engine.rootItem()->findChild<QObject*>("session-expired-dialog"); }
    bool dialogOpen() { return dialog()->property("opened").toBool(); }
    bool idle() { return !item("root-navigator")->property("busy").toBool(); }

    // Takes the route's name without the prefix: "shop" waits for the item "page-shop". Waiting
    // for the idle navigator as well keeps a following click from landing in the middle of a page
    // change.
    bool showsPage(const QString& name) {
        return waitUntil([&] { return idle() && onScreen(item("page-" + name)); });
    }

    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }

    // The frame rendered first brings the layout up to date, so the centre that is clicked is
    // where the item is drawn. A failed ASSERT leaves only this helper, not the calling test.
    void click(const QString& name) {
        nextFrame();
        QQuickItem* target = item(name);
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        testsupport::clickCentre(window(), target);
    }

    // The dialog's buttons on screen.
    int visibleButtons() {
        // Counts by visibility, since a button that is not offered may still exist as an item. The
        // tests expect 2 without a stored config and 3 with one, where Cancel is added.
        int n = 0;
        for (const char* name :
             {"session-expired-login-again", "session-expired-cancel", "session-expired-skip"})
            n += onScreen(item(name)) ? 1 : 0;
        return n;
    }

    // Writes the picture for people to look at; it is not compared with a reference, so the only
    // failures are an empty grab or a file that cannot be written. Without the environment
    // variable it goes below the temporary folder.
    void savePicture(const QString& file) {
        const QString out = qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output";
        QDir().mkpath(out);
        const QImage picture = window()->grabWindow();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(out + "/" + file));
    }

    // Declaration order matters here: the folder comes first and is removed last, after the store
    // in it is released, and the engine precedes the host and the channel that use its messengers.
    QTemporaryDir dir;
    std::shared_ptr<platform::PreferenceStore> prefs;
    Engine engine{Engine::Mode::Windowed};
    testsupport::FakeHost host{engine.messenger()};
    platform::toolkit::MethodChannel branding{&engine.messenger(), "dravick/branding"};
    std::vector<std::string> titles;
    std::unique_ptr<app::AppComposition> composed;
    app::AppComposition* root = nullptr;
};

TEST_F(RootView, StartsOnTheLandingPageWithItsContext) {
    QQuickItem* page = item("page-landing");
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->property("context").value<QObject*>(), nullptr);
    // The QML root and the composition must share one settings object, or a change made through
    // one would not be seen by the other.
    EXPECT_EQ(root->root()->settingsStore(), root->settingsStore());
    EXPECT_EQ(localeName(), "en");
    // The registration page is composed with its context, not the stand-in.
    root->router()->push("/register");
    ASSERT_TRUE(showsPage("register"));
    QQuickItem* form = item("page-register");
    ASSERT_NE(form, nullptr);
    EXPECT_NE(form->property("context").value<QObject*>(), nullptr);
    EXPECT_TRUE(onScreen(item("register-form")));
    EXPECT_EQ(item("page-placeholder"), nullptr);
}

TEST_F(RootView, ARouteWithoutAViewShowsTheStandInPage) {
    // The loop does not stop at the first hit, so the last route without a view is the one tested.
    // Redirects are passed over because they lead to another route instead of showing a page.
    const app::RouteDef* without = nullptr;
    for (const app::RouteDef& route : app::routeTable())
        if (route.redirect.empty() &&
            root->root()
                ->viewOf(QString::fromUtf8(route.name.data(), qsizetype(route.name.size())))
                .isEmpty())
            without = &route;
    if (!without) GTEST_SKIP() << "every route has its view";
    // Signed in first, so that a protected route is not diverted to the sign-in page.
    signIn();
    // The length is passed along with data(), so the conversion does not depend on a terminating
    // zero.
    const QString name = QString::fromUtf8(without->name.data(), qsizetype(without->name.size()));
    const QString path = QString::fromUtf8(without->path.data(), qsizetype(without->path.size()));
    if (without->inShell)
        root->router()->go(path);
    else
        root->router()->push(path);
    ASSERT_TRUE(showsPage(name)) << name.toStdString();
    QQuickItem* standIn = item("page-placeholder");
    ASSERT_NE(standIn, nullptr) << name.toStdString();
    EXPECT_EQ(standIn->property("text").toString().toStdString(), std::string(without->placeholder));
}

TEST_F(RootView, ACallRefusedForWantOfASessionAsksForThePrompt) {
    signIn();
    // Takes the token from the client while the session still has its user, so a request that
    // requires authentication is refused with 401.
    app::RootClient::instance().setBearerToken(std::nullopt);
    app::RequestOptions options;
    options.authRequired = true;
    const auto answer = testsupport::run(app::RootClient::instance().sendJson("/user", "POST", options));
    EXPECT_EQ(answer.code, 401);
    // The prompt is pending as soon as the call has returned, but the dialog opens only later,
    // hence the wait that follows.
    EXPECT_TRUE(root->prompt()->promptPending());
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
}

TEST_F(RootView, SendsTheWindowTitleOncePerChange) {
    ASSERT_TRUE(waitUntil([&] { return !titles.empty(); }));
    EXPECT_EQ(titles, std::vector<std::string>{"setTitle:Kestrune"});
    // German names the app alike: nothing more is sent.
    (void)root->settingsStore()->setAppLanguage("de");
    // The language change has to arrive before frames are counted; otherwise the two frames could
    // pass under the old language and prove nothing.
    ASSERT_TRUE(waitUntil([&] { return localeName() == "de"; }));
    // A title would go out after the next frame; let two pass.
    nextFrame();
    nextFrame();
    EXPECT_EQ(titles.size(), 1u);
}

TEST_F(RootView, NavigatesThroughTheShellAndBack) {
    root->router()->go("/dashboard");
    ASSERT_TRUE(showsPage("dashboard"));
    // Kept to compare after the tab change: the same pointer means the shell was reused and not
    // built again.
    QQuickItem* shell = item("app-shell");
    ASSERT_NE(shell, nullptr);

    click("shell-tab-shop");
    ASSERT_TRUE(showsPage("shop"));
    EXPECT_EQ(item("app-shell"), shell) << "tabs switch inside the same shell";
    EXPECT_EQ(root->router()->location(), "/shop");

    root->router()->push("/support");
    ASSERT_TRUE(showsPage("support"));
    savePicture("root-support-page.png");
    click("support-back");
    ASSERT_TRUE(showsPage("shop"));
    // The push put support on top of the shop entry, and the back button removed just that one, so
    // the depth is 1 again.
    EXPECT_EQ(root->router()->depth(), 1);

    // Signed out: a protected page ends on the sign-in page.
    root->router()->push("/wallet");
    ASSERT_TRUE(showsPage("login"));
    EXPECT_EQ(root->router()->location(), "/login");
}

// A page made ahead of its go (as the landing's exit makes the dashboard) stays
// hidden and idle until that go shows it; a go elsewhere drops it, and the
// stack lets it go like any page it made.
TEST_F(RootView, APreparedPageIsTheOneItsGoShowsAndWaitsUntilThen) {
    // Gives null at whichever step is missing, so it can be polled while the page is still being
    // created and has no dashboard object yet.
    const auto nodesOf = [](QQuickItem* page) {
        QObject* dash = page ? page->property("dash").value<QObject*>() : nullptr;
        return dash ? qobject_cast<app::NodeChoiceController*>(dash->property("nodes").value<QObject*>())
                    : nullptr;
    };
    root->router()->prepare("/dashboard");
    // A QPointer turns null when its object is destroyed, which is how the test later sees that
    // the page was let go; a raw pointer would just dangle.
    QPointer<QQuickItem> made;
    ASSERT_TRUE(waitUntil([&] { return (made = item("page-dashboard")) != nullptr && nodesOf(made); }));
    // Gives the steps that follow a page's first frame the chance to run, so finding the latency
    // test not started means that hiding held it back.
    for (int i = 0; i < 3; ++i) nextFrame();
    EXPECT_FALSE(onScreen(made));
    EXPECT_TRUE(onScreen(item("page-landing")));
    EXPECT_FALSE(nodesOf(made)->latencyTestStarted()) << "the steps after the first frame ran while hidden";

    root->router()->go("/dashboard");
    ASSERT_TRUE(showsPage("dashboard"));
    // The same object shows that go() used the prepared page and did not create a second one.
    EXPECT_EQ(item("page-dashboard"), made.data());
    EXPECT_TRUE(waitUntil([&] { return nodesOf(made)->latencyTestStarted(); }));

    root->router()->go("/login");
    ASSERT_TRUE(showsPage("login"));
    EXPECT_TRUE(waitUntil([&] { return made.isNull(); })) << "the replaced page stayed";

    root->router()->prepare("/dashboard");
    QPointer<QQuickItem> unused;
    ASSERT_TRUE(waitUntil([&] { return (unused = item("page-dashboard")) != nullptr; }));
    // A push that leads elsewhere drops an unused prepared page just as a go does.
    root->router()->push("/support");
    ASSERT_TRUE(showsPage("support"));
    EXPECT_TRUE(waitUntil([&] { return unused.isNull(); })) << "a page prepared for nothing stayed";
}

// The composition goes while the dashboard's latency test still loads the server
// list; the load ends afterwards and must find nothing of the composition's.
TEST_F(RootView, TornDownWhileTheLatencyTestLoadsTheServers) {
    app::RootClient::instance().openStartupWindow();  // the load waits at the gate until the client goes
    root->router()->go("/dashboard");
    ASSERT_TRUE(showsPage("dashboard"));
    QObject* dash = item("page-dashboard")->property("dash").value<QObject*>();
    ASSERT_NE(dash, nullptr);
    QPointer<app::NodeChoiceController> nodes =
        qobject_cast<app::NodeChoiceController*>(dash->property("nodes").value<QObject*>());
    ASSERT_NE(nodes, nullptr);
    // The teardown is only of interest with a load under way, so the test waits until the latency
    // test has started.
    ASSERT_TRUE(waitUntil([&] { return nodes->latencyTestStarted(); }));

    // The order is the point: the composition is destroyed while the load still waits, and the
    // client is reset afterwards, so the load finishes with its controllers gone.
    composed.reset();
    EXPECT_TRUE(nodes.isNull()) << "the dashboard's controllers outlive the composition";
    app::RootClient::resetInstance();  // the load ends now
    // Delivers what the ended load has queued; a callback that still reached for the composition
    // would run here.
    QCoreApplication::processEvents();
}

TEST_F(RootView, OnePromptForABurstOfRefusalsAndTwoButtonsWithoutAStoredConfig) {
    signIn();
    int shown = 0;
    // Counts how often the prompt is shown, not how often it is requested, which is the difference
    // this test is about.
    QObject::connect(root->prompt(), &app::SessionExpiredPrompt::shown, [&] { ++shown; });
    root->root()->requestAuthRequiredPrompt();
    root->root()->requestAuthRequiredPrompt();
    root->root()->requestAuthRequiredPrompt();
    // The three requests are made before events are processed again, so they must merge into a
    // single prompt.
    ASSERT_TRUE(waitUntil([&] { return dialogOpen() && visibleButtons() == 2; }));
    root->root()->requestAuthRequiredPrompt();  // while it is open
    // Two frames leave time for a second prompt to appear, so the count of 1 covers the request
    // made while the dialog was open.
    nextFrame();
    nextFrame();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(onScreen(item("session-expired-cancel")));
    EXPECT_EQ(item("session-expired-title")->property("text").toString(), "Session Expired");
    savePicture("session-expired-prompt.png");

    click("session-expired-skip");
    // Waits for the pending state to clear as well as for the dialog to close, so the next request
    // starts from a finished prompt and is not merged into this one.
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen() && !root->prompt()->promptPending(); }));
    EXPECT_TRUE(root->apiProvider()->hasSession()) << "Skip keeps the session";

    // After it closed, a new refusal shows it again.
    root->root()->requestAuthRequiredPrompt();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    EXPECT_EQ(shown, 2);
    click("session-expired-login-again");
    // Unlike Skip, this button ends the session and leads to the sign-in page.
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen() && root->router()->location() == "/login"; }));
    EXPECT_FALSE(root->apiProvider()->hasSession());
    ASSERT_TRUE(showsPage("login"));
}

TEST_F(RootView, WithAStoredConfigCancelDismissesAndKeepsTheSession) {
    signIn();
    // The stored config is what makes the prompt offer Cancel as its third button.
    ASSERT_TRUE(root->areas().tunnelConfigCache->setEncodedConfig("eyJvdXRib3VuZHMiOltdfQ==").ok());
    root->router()->go("/dashboard");
    ASSERT_TRUE(showsPage("dashboard"));

    root->root()->requestAuthRequiredPrompt();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen() && visibleButtons() == 3; }));
    click("session-expired-cancel");
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen() && !root->prompt()->promptPending(); }));
    EXPECT_TRUE(root->apiProvider()->hasSession());
    EXPECT_TRUE(root->areas().tunnelConfigCache->encodedConfig().has_value()) << "nothing was cleared";
    EXPECT_EQ(root->router()->location(), "/dashboard");

    // The barrier dismisses it too.
    root->root()->requestAuthRequiredPrompt();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    // A point near the window's corner lies outside the dialog, so the click lands on the barrier.
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen() && !root->prompt()->promptPending(); }));
    EXPECT_TRUE(root->apiProvider()->hasSession());
}

TEST_F(RootView, ToastsShowOnTheRoot) {
    root->messenger()->showError("line one\nline two\nline three\nline four\nline five");
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("app-toast")); }));
    QQuickItem* text = item("app-toast-text");
    // The toast's host loads after the first frame, and its row lays the text
    // out on the frame after that.
    EXPECT_TRUE(waitUntil([&] {
        // Five lines are sent and two may be laid out; requiring truncated as well shows that the
        // rest was cut and not lost earlier.
        return text->property("truncated").toBool() && text->property("lineCount").toInt() == 2;
    })) << "at most two lines, got "
        << text->property("lineCount").toInt();
    root->messenger()->hideCurrent();
    ASSERT_TRUE(waitUntil([&] { return !onScreen(item("app-toast")); }));
}

// With a modal dialog open an error toast is drawn above it, undimmed, and
// the dialog still takes its taps.
TEST_F(RootView, AnErrorToastShowsAboveAnOpenDialog) {
    signIn();
    root->root()->requestAuthRequiredPrompt();
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    root->messenger()->showError("Account not found");
    QQuickItem* bar = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up again on each poll because the toast may not exist yet. Full opacity is
        // required because a half-faded bar would blend with what lies below and spoil the colour
        // comparison.
        bar = item("app-toast");
        return onScreen(bar) && bar->opacity() == 1.0;
    }));
    QQuickItem* text = item("app-toast-text");
    ASSERT_TRUE(waitUntil([&] { return text->property("text").toString() == "Account not found"; }));
    nextFrame();
    // A point of the bar's own fill, inside its rounded corner and clear of its text.
    const QPointF inside = bar->mapToScene(QPointF(bar->height() / 2, 3));
    const QImage image = window()->grabWindow();
    // The grabbed image is in device pixels: at a ratio of 2, scene point (30, 700) is read at
    // pixel (60, 1400).
    const QColor drawn = image.pixelColor((inside * image.devicePixelRatio()).toPoint());
    const QColor fill = root->messenger()->property("background").value<QColor>();
    EXPECT_EQ(drawn.rgb(), fill.rgb()) << "the toast is under the dialog's dimmer";
    // The toast must not take the keyboard focus away from the dialog below it.
    EXPECT_FALSE(bar->hasActiveFocus());
    savePicture("toast-over-dialog.png");
    click("session-expired-skip");
    EXPECT_TRUE(waitUntil([&] { return !dialogOpen(); }));
}

// An error toast outlives the page it was raised on: it is drawn over the
// navigator, and only its own time takes it down.
TEST_F(RootView, AnErrorToastStaysItsTimeAcrossARouteChange) {
    QElapsedTimer shownFor;
    root->messenger()->showError("Account not found");
    // Started just after the toast was raised, so the measured time can come out slightly shorter
    // than the toast's own; the 5 ms taken off the bound allow for that.
    shownFor.start();
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("app-toast")); }));
    root->router()->go("/login");
    ASSERT_TRUE(showsPage("login"));
    nextFrame();
    EXPECT_TRUE(onScreen(item("app-toast")));
    // The toast's host loads after the first frame: its text follows once it has.
    EXPECT_TRUE(waitUntil(
        [&] { return item("app-toast-text")->property("text").toString() == "Account not found"; }));
    // Nothing in this test hides the toast, so the wait ends only when its own time is up.
    ASSERT_TRUE(waitUntil([&] { return !root->messenger()->showing(); }));
    // A lower bound only: the hide timer cannot fire before its time.
    EXPECT_GE(shownFor.elapsed(), 2500 - 5);
}

// App over the process's own store, opened as App's start opens it: a damaged
// store is replaced and the user is told so once; the next start says nothing.
TEST(RootViewStart, ADamagedStoreIsReportedOnceAndTheNextStartSaysNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path data = std::filesystem::path(dir.path().toStdString()) / "data";
    std::filesystem::create_directories(data);
    {
        // The inner scope closes the file before the store is opened, so the damaged bytes are on
        // disk by then.
        std::ofstream garbage(data / "preferences.sqlite", std::ios::binary);
        garbage << std::string(8192, '\x5a');
    }
    platform::setDataRoot(data);
    const QString note = "Your settings could not be read and were reset";

    std::vector<int> notes;
    // Each pass stands for one start of the process: engine, composition and singletons are new,
    // while the data folder is kept. The second pass therefore opens the store that replaced the
    // damaged one.
    for (int start = 0; start < 2; ++start) {
        Engine engine{Engine::Mode::Windowed};
        testsupport::FakeHost host{engine.messenger()};
        engine.view()->resize(390, 844);
        engine.view()->show();
        app::ApiService::resetInstance();
        // Forgets the store of the previous pass, so that the next line opens the file again and,
        // in the first pass, meets the damage before the app is composed.
        platform::setDefaultPreferenceStore(nullptr);
        ASSERT_TRUE(platform::defaultPreferenceStore().ok());

        app::AppCompositionOptions options;
        options.systemLocales = {"en-AU"};
        auto composed = std::make_unique<app::AppComposition>(&engine, std::move(options));
        int told = 0;
        // Connected before show(), so a message raised while the app comes up is counted. Asking
        // for showing() leaves out the change signalled when a toast is hidden.
        QObject::connect(composed->messenger(), &app::OstrelMessenger::messageChanged, [&] {
            if (composed->messenger()->showing() && composed->messenger()->text() == note) ++told;
        });
        ASSERT_TRUE(composed->show().ok());
        auto shown = [&](const QString& name) {
            return onScreen(testsupport::findShownItem(engine.view()->contentItem(), name));
        };
        ASSERT_TRUE(
            waitUntil([&] { return composed->settingsStore()->loaded().done() && shown("page-landing"); }));
        // Only the first start has a toast to wait for; the second is judged by its count once the
        // landing page is up.
        if (start == 0) {
            ASSERT_TRUE(waitUntil([&] { return shown("app-toast"); }));
            // The toast's host loads after the first frame: its text follows once it has.
            EXPECT_TRUE(waitUntil([&] {
                return testsupport::findShownItem(engine.view()->contentItem(), "app-toast-text")
                           ->property("text") == QVariant(note);
            }));
        }
        notes.push_back(told);
        // The composition goes before the client and before the engine, which is destroyed at the
        // end of the pass.
        composed.reset();
        app::OstrelChannel::reset();
        app::RootClient::resetInstance();
    }
    // Releases the store before its folder is deleted, then gives the process its usual data root
    // back for later tests.
    platform::setDefaultPreferenceStore(nullptr);
    platform::setDataRoot({});
    EXPECT_EQ(notes, (std::vector<int>{1, 0}));
}

}  // namespace
