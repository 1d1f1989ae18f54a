// The account page's view-model against the development backend: the details
// it derives, and both deletion walks with their throttles, the code errors and
// the resend countdown on the virtual clock.
#include "app/screens/account/user/account_page_model.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/account/user/account_context.h"
#include "tests/app/screens/account/account_ops_fixture.h"

namespace accountops {
namespace {

// Drives one account page model without QML, calling its methods as the page's controls would. The
// fixture gathers the router, the messenger and the base fixture's services in a context, and
// open() attaches a model to it and pushes "/user". Tests then check the model's state, the toast,
// the router's location and how many requests the backend recorded. Answers are awaited with
// waitUntil, while the throttles, the focus delay and the countdown need time_.advance.
class AccountPageModelTest : public AccountOpsFixture {
protected:
    void SetUp() override {
        AccountOpsFixture::SetUp();
        // The lambda reads the session each time it is called, so the router follows a sign-in or
        // a deletion that happens after SetUp.
        router = std::make_unique<app::AppRouter>([this] { return api->hasSession(); });
        messenger = std::make_unique<app::OstrelMessenger>();
        // The tests compare literal English texts, so the English locale has to be loaded before a
        // model is opened.
        ASSERT_TRUE(testsupport::run(l10n.load(app::AppLocale("en"))));
        app::AccountServices services;
        services.l10n = &l10n;
        services.api = api.get();
        services.devices = devices.get();
        services.removal = removal.get();
        services.router = router.get();
        services.messenger = messenger.get();
        context = std::make_unique<app::AccountContext>(std::move(services));
    }
    // Users go before what they point to: the page holds the context, and the context holds raw
    // pointers to the messenger, the router and the base fixture's services. The base is torn down
    // last because the router's lambda reads api.
    void TearDown() override {
        page.reset();
        context.reset();
        messenger.reset();
        router.reset();
        AccountOpsFixture::TearDown();
    }
    // The returned reference is valid until the next open() or TearDown, since either one destroys
    // the model.
    app::AccountPageModel& open() {
        page = std::make_unique<app::AccountPageModel>();
        page->setContext(context.get());
        router->push("/user");
        return *page;
    }
    // Text counts only while a toast is showing, so an old message cannot satisfy a check.
    QString toast() const { return messenger->showing() ? messenger->text() : QString(); }
    // Advances the virtual clock past the tap throttles.
    void later() { time_.advance(1100ms); }

    app::LocalizationScope l10n;
    std::unique_ptr<app::AppRouter> router;
    std::unique_ptr<app::OstrelMessenger> messenger;
    std::unique_ptr<app::AccountContext> context;
    std::unique_ptr<app::AccountPageModel> page;
};

TEST_F(AccountPageModelTest, DetailsFollowTheRecordAndTheOneMembershipReading) {
    signedIn("", "neo@example.org");
    // The record has no username, so the name is the part of the address before the "@", and the
    // avatar is its first letter in upper case. The mask keeps the first and last groups of the
    // id, and the registration date is the timestamp's first ten characters.
    service().setCurrentUser(base::Json{{"id", "3f2a9c1e-1b2c-4d5e-8f90-0a1b2c3d4e5f"},
                                        {"email", "neo@example.org"},
                                        {"status", "active"},
                                        {"created_at", "2025-02-03T04:05:06Z"}});
    service().publishUser();
    app::AccountPageModel& model = open();
    EXPECT_EQ(model.displayName(), "neo");
    EXPECT_EQ(model.avatarText(), "N");
    EXPECT_EQ(model.loginValue(), "neo@example.org");
    EXPECT_EQ(model.maskedUserId(), "3f2a9c1e-****-0a1b2c3d4e5f");
    EXPECT_EQ(model.registered(), "2025-02-03");
    EXPECT_EQ(model.referral(), "");

    struct Case {
        const char* status;
        const char* expiry;
        bool active;
    };
    // Status and expiry count together: "active" with 2001 is inactive, while "trial" with 2099 is
    // active. The user record set above says "active" throughout, so the inactive cases show that
    // the membership data decides.
    for (const Case c :
         {Case{"trial", "2099-01-01T00:00:00Z", true}, Case{"active", "2099-01-01T00:00:00Z", true},
          Case{"active", "2001-01-01T00:00:00Z", false}, Case{"expired", "2001-01-01T00:00:00Z", false}}) {
        api->applyMemberData(base::Json{{"id", "m"}, {"status", c.status}, {"expired_at", c.expiry}});
        EXPECT_EQ(model.active(), c.active) << c.status << " " << c.expiry;
        EXPECT_EQ(model.showStar(), c.active) << c.status;
        EXPECT_EQ(model.statusColor(), c.active ? QColor(0xFF, 0xD7, 0x00) : QColor(0x9E, 0x9E, 0x9E))
            << c.status;
    }

    // The copy gives the full id although the page shows it masked.
    model.copyUserId();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "3f2a9c1e-1b2c-4d5e-8f90-0a1b2c3d4e5f");
    // The code is set after the model was opened, so referral() has to pick up the wallet's
    // current state.
    areas.wallet->referral().referralCode = "REF42";
    EXPECT_EQ(model.referral(), "REF42");
    model.copyReferral();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "REF42");
}

// Counts the deletion requests along the walk: 1 for the first code, 2 after the wrong code, 3
// after the resend and 4 after continuing again.
TEST_F(AccountPageModelTest, EmailAccountWalksThroughTheCodeStep) {
    const std::string email = "owner@example.org";
    signedIn("", email);
    app::AccountPageModel& model = open();
    int focused = 0, cleared = 0;
    QObject::connect(&model, &app::AccountPageModel::focusFirstBox, [&] { ++focused; });
    QObject::connect(&model, &app::AccountPageModel::clearCode, [&] { ++cleared; });

    model.openAccountDeletion();
    ASSERT_TRUE(model.showDeletionView());
    EXPECT_FALSE(model.canContinue()) << "no password yet";
    model.setPassword("secret-1");
    ASSERT_TRUE(model.canContinue());
    model.continueDeletion();
    model.continueDeletion();  // within the throttle: one request
    ASSERT_TRUE(waitUntil([&] { return model.showCodeStep(); }));
    EXPECT_EQ(requestsTo("POST /auth/delete"), 1u);
    EXPECT_EQ(model.resendCountdown(), 0) << "the first code leaves the resend link usable";
    // The focus request is delayed: it has not come when the step appears, but has after 300 ms of
    // virtual time.
    EXPECT_EQ(focused, 0);
    time_.advance(300ms);
    EXPECT_EQ(focused, 1);

    // Five digits: a message and nothing sent; typing clears it.
    model.verifyFromButton("12345");
    EXPECT_EQ(model.codeError(), "Enter verification code");
    EXPECT_EQ(requestsTo("POST /auth/delete"), 1u);
    model.codeEdited();
    EXPECT_EQ(model.codeError(), "");

    // A wrong code: the backend's text as a toast and the invalid-code message.
    const std::string code = backend->lastCode(email).value_or("");
    // A missing mail gives an empty string, which stops the test here.
    ASSERT_EQ(code.size(), 6u);
    // The code sent is sure to be wrong: "000000" is swapped for "111111", and any other code for
    // "000000".
    model.verify(QString::fromStdString(code == "000000" ? "111111" : "000000"));
    // This wait works because codeEdited() emptied the error above; a leftover message would end
    // it at once.
    ASSERT_TRUE(waitUntil([&] { return !model.codeError().isEmpty(); }));
    EXPECT_EQ(model.codeError(), "Invalid verification code");
    EXPECT_EQ(toast(), "Invalid verification code");
    EXPECT_TRUE(api->hasSession());

    // A resend starts the countdown; taps meanwhile send nothing.
    later();
    model.resendCode();
    model.resendCode();
    ASSERT_TRUE(waitUntil([&] { return model.resendCountdown() == 60; }));
    EXPECT_EQ(toast(), "Verification code sent");
    EXPECT_EQ(requestsTo("POST /auth/delete"), 3u);
    time_.advance(30s);
    EXPECT_EQ(model.resendCountdown(), 30);
    // After 30 s the tap throttle has long passed, so the countdown alone holds this tap back.
    model.resendCode();
    EXPECT_EQ(requestsTo("POST /auth/delete"), 3u);
    time_.advance(30s);
    EXPECT_EQ(model.resendCountdown(), 0);

    // Back to the warning step keeps the password; continuing asks for a new code.
    model.backFromCode();
    EXPECT_FALSE(model.showCodeStep());
    // The counter has run since the start, so this is the only clearCode of the walk so far.
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(model.password(), "secret-1");
    later();
    model.continueDeletion();
    ASSERT_TRUE(waitUntil([&] { return model.showCodeStep(); }));
    EXPECT_EQ(requestsTo("POST /auth/delete"), 4u);

    // The code is read again because continuing asked for a new one.
    const std::string fresh = backend->lastCode(email).value_or("");
    model.verify(QString::fromStdString(fresh));
    passTime([&] { return !api->hasSession(); });
    ASSERT_FALSE(api->hasSession());
    EXPECT_TRUE(waitUntil([&] { return toast() == "Account deleted successfully"; }));
    // The page finds nobody signed in and leaves for the sign-in guide.
    ASSERT_TRUE(waitUntil([&] { return router->location() == "/profile?showLoginGuide=true"; }));
    EXPECT_FALSE(storedToken());
    EXPECT_FALSE(prefs()->contains("current_user"));
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 0u);
}

TEST_F(AccountPageModelTest, UsernameAccountIsDeletedFromTheWarningStep) {
    signedIn("firstuser1", "");
    app::AccountPageModel& model = open();
    model.openAccountDeletion();
    model.setPassword("wrong-pass");
    model.continueDeletion();
    ASSERT_TRUE(waitUntil([&] { return toast() == "Invalid account or password"; }));
    EXPECT_FALSE(model.showCodeStep());

    // Cancelling clears the password; a fresh start has the continue button off.
    model.leaveDeletion();
    EXPECT_FALSE(model.showDeletionView());
    EXPECT_EQ(model.password(), "");
    model.openAccountDeletion();
    EXPECT_FALSE(model.canContinue());

    // Without this step the second continueDeletion() could fall within the throttle of the first
    // and send nothing.
    later();
    model.setPassword("secret-1");
    model.continueDeletion();
    ASSERT_TRUE(waitUntil([&] { return !api->hasSession(); }));
    EXPECT_FALSE(model.showCodeStep());
    EXPECT_TRUE(waitUntil([&] { return toast() == "Account deleted successfully"; }));
    // One refused and one accepted request; opening and cancelling the deletion view sent none.
    EXPECT_EQ(requestsTo("POST /auth/delete"), 2u);
}

TEST_F(AccountPageModelTest, AGuestIsOnlyForgottenOnThisComputer) {
    ASSERT_TRUE(finish(session->createGuestAccount()));
    ASSERT_TRUE(waitUntil([&] { return api->hasSession(); }));
    // The id is read now because leaving clears the current user, and the backend check below
    // needs it.
    const std::string guestId = service().currentUser()->value("id", "");
    app::AccountPageModel& model = open();
    EXPECT_TRUE(model.isGuest());
    EXPECT_EQ(model.avatarText(), "");
    model.openAccountDeletion();
    // For a guest, opening the deletion ends the session directly, with no password step and no
    // request.
    ASSERT_TRUE(waitUntil([&] { return !api->hasSession(); }));
    EXPECT_FALSE(model.showDeletionView());
    EXPECT_EQ(requestsTo("POST /auth/delete"), 0u);
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 0u);
    // The backend's guest record stays, for whoever holds this device.
    EXPECT_TRUE(backend->withState([&](devbackend::State& s) { return s.userById(guestId) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return router->location().startsWith("/profile"); }));
}

}  // namespace
}  // namespace accountops
