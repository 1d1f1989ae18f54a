// The shop tab in the app root's real QML against the development backend: the
// membership, plan and bonus sections for a signed-out user, a guest and a
// member; a plan bought on both distribution roads, with the gates, the reloads
// in order and the cashback road to "/wallet"; the 30 s refresh rule; the
// return from sharing; the empty and failed lists; screenshots in light, dark
// and Arabic.
#include <QDir>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "app/api/pooled_http_client.h"
#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/entry/area_objects.h"
#include "app/foundation/distribution_channel.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/share_return.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/screens/shop/shop_context.h"
#include "app/screens/shop/shop_data.h"
#include "app/screens/shop/shop_page_model.h"
#include "platform/system/lifecycle/lifecycle_fake.h"
#include "tests/app/vpn/config/config_fixture.h"
#include "tests/support/composed_app.h"
#include "tests/support/quick_items.h"

namespace {

using base::Json;
using devbackend::Answer;
using namespace std::chrono_literals;
using testsupport::onScreen;
using testsupport::run;
using testsupport::waitUntil;

// What open() signs in with. signedOut sets no session and no user, guest gets a new guest account
// and session on the backend, and member uses the fixture's own token. The status in the app's
// user record is set to match, "guest" or "active".
enum class Who { signedOut, guest, member };

// Runs the shop page inside the whole composed app. A test first picks the road with setChannel()
// if it needs the direct one and scripts backend answers, then calls open() and usually loaded(),
// and from there drives the page by clicks and by moving the clock with time.advance(). Results
// are read from shown items, the toast, the route and the backend's request log. Most waits are
// ASSERTs inside void helpers, so a failed one ends the helper and not the test.
struct ShopPage : configtest::BackendFixture {
    // Declared before composed, which is built on it. Members are destroyed in reverse order, so
    // the app goes before its engine even if TearDown was cut short.
    platform::toolkit::Engine windowed{platform::toolkit::Engine::Mode::Windowed};
    std::shared_ptr<platform::FakeLifecycle> lifecycle = std::make_shared<platform::FakeLifecycle>();
    std::unique_ptr<app::AppComposition> composed;

    // Puts the process-wide state back to a known start, since the tap throttle, the API service,
    // the share flag and the lifecycle source all outlive a single test. The lifecycle fake has to
    // be in place before open() composes the app. The store road is the default, so only tests of
    // the direct road call setChannel() themselves.
    void SetUp() override {
        BackendFixture::SetUp();
        platform::setLifecycleSource(lifecycle);
        app::resetTapThrottle();
        app::RootClient::instance().setRoomId();
        app::ApiService::resetInstance();
        app::setReturningFromShare(false);
        setChannel("appstore");
    }
    // The order matters: first wait for the loads while composed still exists, because their flags
    // are read through it, then for the shared client to have nothing in flight, then destroy the
    // app, and only after that reset the singletons and the lifecycle source it was using. The
    // base fixture goes last.
    void TearDown() override {
        // No answer may come back to a request core that the next test replaces.
        if (composed) {
            app::ApiProvider* api = composed->apiProvider();
            // These flags cover work that a test may leave running behind its last check, such as
            // the throttled public-data refresh that follows a load served from held lists.
            EXPECT_TRUE(waitUntil([&] {
                return !api->publicDataRefreshing() && !api->membershipLoading() && !api->loading() &&
                       !composed->areas().shop->state().bonusesLoading;
            }));
        }
        // Nor any other request still on its way (start-up steps, background loads).
        EXPECT_TRUE(waitUntil([] { return app::sharedHttpClient()->inFlight() == 0; }));
        composed.reset();
        app::RootClient::instance().setOnUnauthorized({});
        platform::setLifecycleSource(nullptr);
        app::setDirectDistribution(false);
        app::ApiService::resetInstance();
        BackendFixture::TearDown();
    }

    // As the entry point does at start: the host's answer decides the road.
    void setChannel(const char* channel) {
        // Scripts the host's answer and then asks for it through the app's own call, so the
        // channel lookup is exercised too. Only the exact text "direct" turns direct distribution
        // on: "appstore" compares unequal and leaves the store road.
        host.answer("getDistributionChannel", std::string(channel));
        const std::string answered = run(app::fetchDistributionChannel(&engine.appMessenger()));
        app::setDirectDistribution(answered == "direct");
    }

    // Signs in, composes the app and goes to the shop, in that order, so that the page's first
    // load already finds the session. Anything the first load should meet, such as a scripted
    // answer or the channel, must be set before this call. It returns once the page is on screen,
    // which can be before its lists have arrived; loaded() waits for those.
    void open(Who who, QSize size = {420, 900}) {
        if (who != Who::signedOut) {
            std::string userToken = token;
            if (who == Who::guest)
                userToken = backend->withState(
                    [](devbackend::State& s) { return s.openSession(s.createUser("guest")); });
            app::ApiService::instance().setSessionToken(userToken);
            // Guest and member share the same id and email here; only the status differs, and the
            // guest test later changes just this record to turn one into the other.
            app::ApiService::instance().setCurrentUser(
                Json{{"id", "u1"},
                     {"email", "ann@example.com"},
                     {"status", who == Who::guest ? "guest" : "active"}});
        }
        // Sized before the app is composed, so the page is laid out at this size from the start.
        windowed.view()->resize(size);
        windowed.view()->show();
        composed = testsupport::composeShownApp(windowed, prefs);
        ASSERT_TRUE(composed);
        // Run to its end before the shop is shown, so the page opens with the membership already
        // held.
        if (who != Who::signedOut) run(composed->apiProvider()->refreshMembership());
        composed->router()->go("/shop");
        ASSERT_TRUE(waitUntil([&] { return onScreen(item("page-shop")); }));
    }
    // Waits for the first load to have drawn the plans and the bonuses.
    void loaded() {
        // The yearly plan must be on screen, but the welcome bonus only has to be found, since the
        // bonus section may lie below the visible part of the page. A test that scripts a failing
        // or empty list waits for that section's own card instead of calling this.
        ASSERT_TRUE(waitUntil(
            [&] { return onScreen(item("shop-product-plan-yearly")) && item("shop-bonus-welcome_bonus"); }));
    }

    QQuickWindow* window() { return windowed.view(); }
    // Looks the item up afresh on each call and gives null when there is none. Tests can therefore
    // poll it while pages and lists are being rebuilt, where a kept pointer could dangle.
    QQuickItem* item(const QString& name) {
        return testsupport::findShownItem(window()->contentItem(), name);
    }
    QString textIn(const QString& holder, const QString& name) {
        QQuickItem* h = item(holder);
        QQuickItem* t = h ? testsupport::findItem(h, name) : nullptr;
        return t ? t->property("text").toString() : "<none>";
    }
    QString localeName() { return testsupport::localeNameOf(*composed); }
    // Null unless the shop page is shown.
    app::ShopPageModel* model() {
        QQuickItem* page = item("page-shop");
        return page ? page->findChild<app::ShopPageModel*>() : nullptr;
    }
    app::ShopData& data() { return *composed->areas().shop; }
    void nextFrame() { EXPECT_TRUE(testsupport::nextFrame(window())); }
    // Scrolled into view first when the page holds it.
    void click(const QString& name) {
        // Lets pending layout settle before the target is looked up and measured. The click goes
        // through the window at the item's centre, so it lands on whatever is on top there, as a
        // real tap would.
        nextFrame();
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        // Targets in sheets and dialogs are not inside the page's scroll area and are clicked
        // where they are.
        if (QQuickItem* scroll = item("refreshable-page-scroll"); scroll && scroll->isAncestorOf(target)) {
            const double y =
                target->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
            const double room = scroll->property("contentHeight").toDouble() - scroll->height();
            // Puts the target 40 px below the top of the view, kept within the scroll range. With
            // content 1500 high in a view of 800, room is 700: a target at y 300 scrolls to 260,
            // one at 1200 stops at 700, one at 20 stays at 0. The inner max keeps the upper bound
            // from going below 0 when the content is shorter than the view, which std::clamp does
            // not allow.
            scroll->setProperty("contentY", std::clamp(y - 40, 0.0, std::max(0.0, room)));
            // The new position must be laid out before the centre is mapped, or the click would go
            // to the old place.
            nextFrame();
        }
        ASSERT_TRUE(onScreen(target)) << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // A sheet or dialog that has slid in.
    bool slidIn(const QString& name) {
        // Compares the bottom edge with the window's, with 1 px to spare for rounding: in a window
        // 900 high a bottom edge at 901 counts as in, one at 905 is still sliding. Clicking
        // earlier could miss the moving button.
        QQuickItem* i = item(name);
        return onScreen(i) && i->mapToScene({0, i->height()}).y() <= window()->height() + 1;
    }
    // A sheet (a popup, found by its name among the window's objects).
    QObject* popup(const char* name) { return window()->findChild<QObject*>(QString::fromLatin1(name)); }
    // True only for a sheet that is opened and has finished its slide. A sheet on its way out
    // already gives false while popup() may still find the object, so a test that opens a sheet of
    // the same name again waits for !popup() instead.
    bool sheetOpen(const char* name) {
        QObject* sheet = popup(name);
        return sheet && sheet->property("opened").toBool() && sheet->property("slide").toDouble() == 0;
    }
    // Two frames are drawn first so that a theme or language change has reached the picture.
    // Nothing is compared with a reference; the check fails only if the file cannot be written.
    void savePicture(const QString& file) {
        nextFrame();
        nextFrame();
        const QString out =
            qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/shop";
        QDir().mkpath(out);
        EXPECT_TRUE(window()->grabWindow().save(out + "/" + file)) << file.toStdString();
    }
    // Writes three files, for "guest" shop-guest-light.png, shop-guest-dark.png and
    // shop-guest-dark-ar.png. The loop ends on dark, which is why the Arabic picture is dark as
    // well. Theme and language stay changed afterwards, so call it as a test's last step.
    void threeThemes(const QString& name) {
        for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
            ASSERT_TRUE(composed->settingsStore()->setThemeMode(mode).ok());
            savePicture(QString("shop-%1-%2.png").arg(name, mode == app::ThemeMode::dark ? "dark" : "light"));
        }
        ASSERT_TRUE(composed->settingsStore()->setAppLanguage("ar").ok());
        ASSERT_TRUE(waitUntil([&] { return localeName() == "ar"; }));
        // Leaves the shop and comes back once the locale has changed, then waits for the page and
        // a plan card again before taking the picture.
        composed->router()->go("/dashboard");
        composed->router()->go("/shop");
        ASSERT_TRUE(
            waitUntil([&] { return onScreen(item("page-shop")) && item("shop-product-plan-yearly"); }));
        savePicture(QString("shop-%1-dark-ar.png").arg(name));
    }
    QString toast() { return composed->messenger()->text(); }
    // Routes of the requests after seq, oldest first, with seq itself left out. Used with
    // lastSeq(): if that gave 12, the list starts at request 13.
    std::vector<std::string> routesSince(std::int64_t seq) {
        std::vector<std::string> out;
        for (const auto& r : backend->requests())
            if (r.seq > seq) out.push_back(r.route);
        return out;
    }
    // Take this just before the action under test, so that requests of the opening load do not
    // count. With no request yet it is 0.
    std::int64_t lastSeq() {
        const auto all = backend->requests();
        return all.empty() ? 0 : all.back().seq;
    }
    // The store road offers only the balance: it pays at once; then the 1 s pause.
    void payByBalance() {
        // Expects the checkout to be opening already. The clock is moved only after the success
        // view is shown, because the pause starts there; moved earlier, it would pass before there
        // was anything to wait for.
        ASSERT_TRUE(waitUntil(
            [&] { return sheetOpen("checkout-sheet") && onScreen(item("checkout-method-balance")); }));
        EXPECT_TRUE(item("checkout-method-balance")->isEnabled()) << "a fresh balance covers the plan";
        click("checkout-method-balance");
        click("checkout-primary");
        ASSERT_TRUE(waitUntil([&] { return onScreen(item("checkout-success")); }));
        time.advance(1s);
    }
    // The checkout's Alipay road: the QR code, one status check 15 s later, the 1 s pause.
    void payByQr() {
        ASSERT_TRUE(waitUntil(
            [&] { return sheetOpen("checkout-sheet") && onScreen(item("checkout-method-alipay")); }));
        click("checkout-method-alipay");
        click("checkout-primary");
        ASSERT_TRUE(waitUntil([&] { return onScreen(item("checkout-qr")); }));
        // Moved only once the QR code is shown, when the status check is waiting for its time.
        time.advance(15s);
        ASSERT_TRUE(waitUntil([&] { return onScreen(item("checkout-success")); }));
        time.advance(1s);
    }
};

}  // namespace

TEST_F(ShopPage, SignedOutSeesPlansAndBonusesAndIsAskedToSignIn) {
    open(Who::signedOut);
    loaded();
    EXPECT_FALSE(onScreen(item("shop-membership-card")));
    // Three plans in the backend's order sorted by price; the top one is the most popular.
    EXPECT_EQ(textIn("shop-product-plan-monthly", "shop-plan-title"), "Monthly Package");
    EXPECT_EQ(textIn("shop-product-plan-yearly", "shop-plan-badge"), "Most Popular");
    EXPECT_EQ(textIn("shop-product-plan-monthly", "shop-plan-price"), "A$9.99");
    // The referral bonus never shows; the share bonus comes first.
    EXPECT_FALSE(item("shop-bonus-refer_bonus"));
    QQuickItem* share = item("shop-bonus-share_bonus");
    QQuickItem* welcome = item("shop-bonus-welcome_bonus");
    ASSERT_TRUE(share && welcome);
    // Polled because the cards can exist before the layout has given them their final places.
    EXPECT_TRUE(waitUntil([&] { return share->mapToScene({0, 0}).y() < welcome->mapToScene({0, 0}).y(); }));
    EXPECT_TRUE(onScreen(testsupport::findItem(welcome, "shop-bonus-register")));

    click("shop-product-plan-monthly");
    // A signed-out tap ends in this message: no order is created and no checkout is built, as the
    // next two checks show.
    ASSERT_TRUE(waitUntil([&] { return toast() == "Please login first to purchase packages"; }));
    EXPECT_EQ(requestsTo("POST /order"), 0u);
    EXPECT_FALSE(popup("checkout-sheet"));

    // A bonus card invites to register, without the purchase query.
    click("shop-bonus-welcome_bonus");
    ASSERT_TRUE(waitUntil([&] { return composed->router()->location() == "/register"; }));
}

TEST_F(ShopPage, AppStoreRoadGoesStraightToTheCheckoutAndReloadsInOrder) {
    open(Who::member);
    loaded();
    EXPECT_TRUE(onScreen(item("shop-membership-card")));
    // Taken after loading, so the membership request made by open() is not mistaken for the reload
    // after the purchase.
    const std::int64_t before = lastSeq();
    click("shop-product-plan-monthly");
    payByBalance();
    ASSERT_TRUE(waitUntil([&] { return toast() == "Purchase successful"; }));
    const auto orders = backend->requestsTo("POST /order");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(base::parseJson(orders[0].body).value()["amount"], 1) << "no quantity sheet on this road";
    EXPECT_FALSE(popup("plan-purchase-sheet"));
    // The wallet before the sheet (the balance tile), and after the order's
    // confirmation the membership, the orders and the wallet, in this order.
    std::vector<std::string> seen;
    // Keeps only the routes whose order is under test; other background requests may fall anywhere
    // between them.
    for (const std::string& route : routesSince(before))
        if (route == "GET /wallet" || route == "POST /order" || route == "PUT /confirm/order/{id}" ||
            route == "GET /member" || route == "GET /order")
            seen.push_back(route);
    const std::vector<std::string> expected{"GET /wallet", "POST /order", "PUT /confirm/order/{id}",
                                            "GET /member", "GET /order",  "GET /wallet"};
    // Guards the iterator arithmetic below, which needs at least six entries. Only the first six
    // are compared, so later reloads do no harm.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + expected.size()), expected);
    EXPECT_EQ(composed->router()->location(), "/shop") << "no cashback, no wallet";
}

TEST_F(ShopPage, DirectRoadAsksForTheQuantityFirst) {
    setChannel("direct");
    open(Who::member);
    loaded();
    click("shop-product-plan-quarterly");
    ASSERT_TRUE(waitUntil([&] { return sheetOpen("plan-purchase-sheet"); }));
    // Closing the sheet starts nothing.
    click("plan-purchase-close");
    // Waits for the object to be gone and not merely closed, since the next tap opens a sheet with
    // the same name.
    ASSERT_TRUE(waitUntil([&] { return !popup("plan-purchase-sheet"); }));
    EXPECT_EQ(requestsTo("POST /order"), 0u);

    time.advance(1s);  // past the card's tap throttle
    click("shop-product-plan-quarterly");
    ASSERT_TRUE(waitUntil([&] { return sheetOpen("plan-purchase-sheet"); }));
    // (the sheet's own steps and chips are the purchase sheet test's)
    QObject* quantity = popup("plan-purchase-sheet")->property("model").value<QObject*>();
    // Sets three periods through the sheet's model, which the order's amount and the total below
    // must both reflect.
    ASSERT_TRUE(QMetaObject::invokeMethod(quantity, "choose", Q_ARG(int, 3)));
    nextFrame();
    click("plan-purchase-confirm");
    // The quantity sheet gives way to the checkout for three periods.
    ASSERT_TRUE(waitUntil([&] { return !sheetOpen("plan-purchase-sheet") && sheetOpen("checkout-sheet"); }));
    // Three periods at A$24.99 make A$74.97.
    EXPECT_EQ(item("checkout-total")->property("text").toString(), "Total: A$74.97");
    // The order already exists while the checkout is open and unpaid, so cancelling below does not
    // mean that none was sent.
    ASSERT_EQ(requestsTo("POST /order"), 1u);
    EXPECT_EQ(base::parseJson(backend->requestsTo("POST /order")[0].body).value()["amount"], 3);
    // Cancelled: no purchase, no message.
    click("checkout-secondary");
    ASSERT_TRUE(waitUntil([&] { return !sheetOpen("checkout-sheet"); }));
    EXPECT_NE(toast(), "Purchase successful");
}

TEST_F(ShopPage, CashbackSendsToTheWallet) {
    setChannel("direct");
    open(Who::member);
    loaded();
    click("shop-product-plan-monthly");
    ASSERT_TRUE(waitUntil([&] { return sheetOpen("plan-purchase-sheet"); }));
    click("plan-purchase-confirm");
    ASSERT_TRUE(
        waitUntil([&] { return sheetOpen("checkout-sheet") && onScreen(item("checkout-promo-input")); }));
    // The click gives the field the keyboard focus that the key events below need.
    click("checkout-promo-input");
    for (const char c : std::string("SAVE15OK")) QTest::keyClick(window(), c);
    click("checkout-promo-apply");
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("checkout-promo-applied")); }));
    payByQr();
    ASSERT_TRUE(waitUntil([&] { return toast() == "Purchase successful"; }));
    // The code typed above is what makes the difference: the purchase without one in the store
    // road test stays on "/shop".
    ASSERT_TRUE(waitUntil([&] { return composed->router()->location() == "/wallet"; }));
}

TEST_F(ShopPage, ACheckoutClosedWithAPaymentUnderWayReloadsAndSaysSo) {
    setChannel("direct");
    // Two hundred pending answers are more than the test uses up, the longest case taking 60
    // checks, so no payment here is ever confirmed. The comma expression gives withState a value
    // to return, since assign() itself returns nothing.
    backend->withState(
        [](devbackend::State& s) { return s.checkout.checkStatuses.assign(200, "pending"), 0; });
    open(Who::member);
    loaded();
    const std::string stillChecked =
        "Your payment is still being checked. Your orders will show it once it is confirmed.";
    const std::string unconfirmed =
        "The payment could not be confirmed. Please check your orders before you try again.";
    // Each case reaches the checkout's close button in a different state. sheetSays is what the
    // open sheet shows before it is closed, toastSays what the page says afterwards. The two
    // differ after a time-out: the sheet reports the time-out, the page that the payment is still
    // being checked.
    struct Case {
        const char* name;
        bool garbledAnswer;
        bool timedOut;
        std::string sheetSays;  // "" while the QR code is still shown
        std::string toastSays;
    };
    const Case cases[] = {
        {"closed while it is checked", false, false, "", stillChecked},
        {"closed after a garbled answer", true, false, unconfirmed, unconfirmed},
        {"closed after the time-out", false, true,
         "Payment verification timed out. Please check your order status.", stillChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        time.advance(3s);  // past the card's tap throttle and the last message
        // The last case's sheets are gone.
        ASSERT_TRUE(waitUntil([&] { return !popup("plan-purchase-sheet") && !popup("checkout-sheet"); }));
        // Scripted for one request only, so the following case gets the backend's ordinary answer
        // again.
        if (c.garbledAnswer)
            backend->script("POST /payment", Answer::html("<html>upstream error</html>"), "", 1);
        // Counted anew in each pass, since the log keeps the payments of the earlier cases.
        const std::size_t payments = requestsTo("POST /payment");
        click("shop-product-plan-monthly");
        ASSERT_TRUE(waitUntil([&] { return sheetOpen("plan-purchase-sheet"); }));
        click("plan-purchase-confirm");
        ASSERT_TRUE(waitUntil(
            [&] { return sheetOpen("checkout-sheet") && onScreen(item("checkout-method-alipay")); }));
        click("checkout-method-alipay");
        click("checkout-primary");
        if (c.timedOut) {
            ASSERT_TRUE(waitUntil([&] { return onScreen(item("checkout-qr")); }));
            const std::size_t checks = requestsTo("PUT /confirm/payment/{id}");
            // Sixty checks 15 s apart are 900 s, or 15 minutes, after which the sheet gives up.
            // Each check must have reached the backend before the clock moves again; one big jump
            // would not show that they were sent one by one.
            for (std::size_t n = 1; n <= 60; ++n) {
                time.advance(15s);
                ASSERT_TRUE(waitUntil([&] { return requestsTo("PUT /confirm/payment/{id}") >= checks + n; }));
            }
        }
        if (c.sheetSays.empty()) {
            ASSERT_TRUE(waitUntil([&] { return onScreen(item("checkout-qr")); }));
        } else {
            ASSERT_TRUE(waitUntil([&] { return onScreen(item("checkout-error")); }));
            EXPECT_EQ(textIn("checkout-error", "checkout-error-message").toStdString(), c.sheetSays);
        }
        // Taken right before closing, so the reloads found below come from the close and not from
        // the opening of the sheet.
        const std::int64_t before = lastSeq();
        click("checkout-secondary");
        ASSERT_TRUE(waitUntil([&] { return !sheetOpen("checkout-sheet"); }));
        ASSERT_TRUE(waitUntil([&] { return toast().toStdString() == c.toastSays; }));
        std::vector<std::string> reloads;
        for (const std::string& route : routesSince(before))
            if (route == "GET /member" || route == "GET /order" || route == "GET /wallet")
                reloads.push_back(route);
        ASSERT_GE(reloads.size(), 3u);
        // The same order of reloads as after a completed purchase: membership, orders, wallet.
        EXPECT_EQ(std::vector<std::string>(reloads.begin(), reloads.begin() + 3),
                  (std::vector<std::string>{"GET /member", "GET /order", "GET /wallet"}));
        // Exactly one payment per pass, also after the garbled answer, where the app cannot know
        // whether the payment went through and a second request might charge twice.
        EXPECT_EQ(requestsTo("POST /payment"), payments + 1) << "never sent again";
        EXPECT_EQ(composed->router()->location(), "/shop");
    }
}

TEST_F(ShopPage, AGuestConfirmsAndRegistersOrStopsThere) {
    open(Who::guest);
    loaded();
    // Declined: nothing is bought.
    click("shop-product-plan-monthly");
    ASSERT_TRUE(waitUntil([&] { return slidIn("shop-guest-cancel"); }));
    click("shop-guest-cancel");
    // Gone, not just closing: the next dialog has the same names.
    ASSERT_TRUE(waitUntil([&] { return !popup("shop-guest-dialog"); }));
    EXPECT_EQ(composed->router()->location(), "/shop");

    // Accepted: the registration page, and once it is left as an account, the checkout.
    time.advance(1s);
    click("shop-product-plan-monthly");
    ASSERT_TRUE(waitUntil([&] { return slidIn("shop-guest-register"); }));
    click("shop-guest-register");
    ASSERT_TRUE(waitUntil([&] { return composed->router()->location() == "/register?from=purchase"; }));
    // Stands in for a finished registration. It has to happen before the pop, because the page
    // decides on the checkout by the user it finds on return.
    app::ApiService::instance().setCurrentUser(
        Json{{"id", "u1"}, {"email", "ann@example.com"}, {"status", "active"}});
    composed->router()->pop();
    ASSERT_TRUE(waitUntil([&] { return sheetOpen("checkout-sheet"); }));
    click("checkout-secondary");
    ASSERT_TRUE(waitUntil([&] { return !sheetOpen("checkout-sheet"); }));

    // Left still a guest: no checkout.
    ASSERT_TRUE(waitUntil([&] { return !popup("checkout-sheet"); }));
    // Back to a guest before the tap, so that the dialog appears again; this time the record is
    // left as it is when the registration page is closed.
    app::ApiService::instance().setCurrentUser(Json{{"id", "u1"}, {"status", "guest"}});
    time.advance(1s);
    // The accepted pass above went as far as the checkout, so the log may already hold an order;
    // only the difference counts.
    const std::size_t ordersBefore = requestsTo("POST /order");
    click("shop-product-plan-monthly");
    ASSERT_TRUE(waitUntil([&] { return slidIn("shop-guest-register"); }));
    click("shop-guest-register");
    ASSERT_TRUE(waitUntil([&] { return composed->router()->location() == "/register?from=purchase"; }));
    composed->router()->pop();
    ASSERT_TRUE(waitUntil([&] { return composed->router()->location() == "/shop"; }));
    // Gives a checkout that waits on the clock the chance to start before the count is compared.
    time.advance(1s);
    EXPECT_EQ(requestsTo("POST /order"), ordersBefore);
}

TEST_F(ShopPage, UnforcedRefreshesNeedAMissingListAndThirtySeconds) {
    // A bonus list that fails: the section says so and offers a retry.
    backend->script("GET /bonus", Answer::envelope(503, "busy"), "", 1);
    open(Who::member);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("shop-bonuses-error")); }));
    EXPECT_TRUE(onScreen(item("shop-product-plan-yearly")));
    app::ShopPageModel* page = model();
    ASSERT_TRUE(page);
    // Includes the failed request, which counts as the first load for the 30 s rule: a missing
    // list alone does not allow an immediate second try.
    const std::size_t fetched = requestsTo("GET /bonus");

    // Within 30 s of the first load nothing is asked for; after it, the bonuses are.
    time.advance(10s);
    run(page->refreshShopData());
    EXPECT_EQ(requestsTo("GET /bonus"), fetched);
    // 10 s and 21 s make 31 s since the first load, just past the limit, so this call does fetch
    // the missing bonuses.
    time.advance(21s);
    run(page->refreshShopData());
    EXPECT_EQ(requestsTo("GET /bonus"), fetched + 1);
    ASSERT_TRUE(waitUntil([&] { return item("shop-bonus-welcome_bonus") != nullptr; }));
    // (the plans were held, so a throttled public-data refresh follows behind)
    ASSERT_TRUE(waitUntil([&] { return !composed->apiProvider()->publicDataRefreshing(); }));

    // Both lists held: a return to the foreground reloads nothing.
    time.advance(60s);
    // Counted only after the background refresh has ended, or its late requests would look like
    // reloads. As 60 s have passed, the time limit no longer holds anything back; what prevents a
    // reload now is that both lists are held.
    const std::size_t plans = requestsTo("POST /public/product");
    const std::size_t bonuses = requestsTo("GET /bonus");
    lifecycle->setState(platform::AppLifecycleState::resumed);
    run(page->refreshShopData());
    EXPECT_EQ(requestsTo("POST /public/product"), plans);
    EXPECT_EQ(requestsTo("GET /bonus"), bonuses);

    // Back from sharing: the bonuses are reloaded once, then the ordinary rule again.
    app::setReturningFromShare(true);
    lifecycle->setState(platform::AppLifecycleState::resumed);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("GET /bonus") == bonuses + 1; }));
    // The flag is used up by the first return, which is why the next one falls under the ordinary
    // rule.
    EXPECT_FALSE(app::returningFromShare());
    // Waits for the load to end, so that a reload missing below is due to the rule and not to one
    // still running.
    ASSERT_TRUE(waitUntil([&] { return !data().state().bonusesLoading; }));
    lifecycle->setState(platform::AppLifecycleState::resumed);
    run(page->refreshShopData());
    EXPECT_EQ(requestsTo("GET /bonus"), bonuses + 1);

    // The refresh button always reloads.
    click("shop-refresh");
    ASSERT_TRUE(waitUntil([&] { return requestsTo("POST /public/product") > plans; }));
}

TEST_F(ShopPage, AnEmptyPlanListShowsItsCard) {
    // Emptied before open(), so the first load gets a successful answer with no plans, which is a
    // different case from a failed load. The returned 0 only satisfies withState.
    backend->withState([](devbackend::State& s) {
        s.products().clear();
        return 0;
    });
    open(Who::member);
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("shop-plans-empty")); }));
    EXPECT_TRUE(waitUntil([&] { return item("shop-bonus-welcome_bonus") != nullptr; }))
        << "the bonuses still show";
}

TEST_F(ShopPage, APlanWithoutAPriceIsShownAtZero) {
    // The list comes inside an object under "products", and its one plan has no price field. No
    // count is given, so the answer also serves any later load.
    backend->script(
        "POST /public/product",
        Answer::envelope(
            0, "ok",
            Json{{"products", Json::array({Json{{"id", "p0"}, {"name", "Monthly"}, {"period", 30}}})}}));
    open(Who::member);
    ASSERT_TRUE(waitUntil([&] { return item("shop-product-p0") != nullptr; }));
    EXPECT_EQ(textIn("shop-product-p0", "shop-plan-price"), "A$0.00");
}

TEST_F(ShopPage, GridColumnsFollowTheWidth) {
    // Both sides of each step: three columns start at 660 and two at 340. The function is static,
    // so this part needs no window.
    for (const auto& [width, columns] :
         std::vector<std::pair<double, int>>{{659, 2}, {660, 3}, {339, 1}, {340, 2}})
        EXPECT_EQ(app::ShopPageModel::columnsFor(width), columns) << width;
    // Drawn: at 700 wide one row holds all three cards, each the same height.
    open(Who::signedOut, {760, 900});
    loaded();
    // The cheapest and the dearest plan are the first and last cards, so the same y for both means
    // that the one between them is in that row too.
    QQuickItem* a = item("shop-product-plan-monthly");
    QQuickItem* c = item("shop-product-plan-yearly");
    EXPECT_EQ(a->mapToScene({0, 0}).y(), c->mapToScene({0, 0}).y());
    EXPECT_EQ(a->height(), c->height());
}

TEST_F(ShopPage, ScreenshotsSignedOut) {
    open(Who::signedOut);
    loaded();
    threeThemes("signed-out");
}

TEST_F(ShopPage, ScreenshotsGuest) {
    open(Who::guest);
    loaded();
    threeThemes("guest");
}

TEST_F(ShopPage, ScreenshotsMember) {
    open(Who::member);
    loaded();
    // loaded() waits only for plans and bonuses; the membership title must be drawn as well before
    // the pictures are taken.
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("shop-membership-title")); }));
    threeThemes("member");
}

TEST_F(ShopPage, TheShareBonusShowsWhatItGives) {
    open(Who::member);
    loaded();
    click("shop-bonus-share_bonus");
    ASSERT_TRUE(waitUntil([&] { return slidIn("shop-share-details-share"); }));
    QQuickItem* content = item("app-dialog-content");
    ASSERT_TRUE(content);
    std::vector<QString> texts;
    // Walks the dialog's whole item tree. It is a std::function because the lambda calls itself by
    // name, which an auto variable would not allow. Text items are recognised by class name, as Qt
    // keeps the QQuickText class in its private headers.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
        if (at->inherits("QQuickText")) texts.push_back(testsupport::textOf(at));
        for (QQuickItem* child : at->childItems()) collect(child);
    };
    collect(content);
    const QStringList benefits = model()->benefitLines();
    // Without this an empty list would let the loop below pass with nothing checked. Each line
    // must equal the full text of one item, not just occur within it.
    ASSERT_FALSE(benefits.isEmpty());
    for (const QString& line : benefits)
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line.toStdString();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Package Details"), texts.end());
}
