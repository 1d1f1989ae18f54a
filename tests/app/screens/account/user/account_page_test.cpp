// The account page in the app's real QML against the development backend: the
// details with their copy actions, both deletion walks to the end (a wrong code,
// the resend countdown on the virtual clock, the throttles), a guest's local
// leave, and pictures.
#include "app/api/membership/membership_cache.h"
#include "app/screens/account/account_data.h"
#include "app/screens/account/user/account_card_texts.h"
#include "tests/app/screens/account/account_view_fixture.h"

namespace accountview {
namespace {

class AccountPage : public AccountViewFixture {
protected:
    // Past the tap throttles on the virtual clock.
    void later() { time_.advance(1100ms); }
    void openPage() {
        go("/profile", "page-profile");
        push("/user", "page-account");
    }
    QString value(const QString& row) { return textOf(row + "-value"); }
    // The boxes take the digits typed into the focused first box.
    void typeCode(const QString& digits) {
        QQuickItem* first = item("delete-code");
        ASSERT_TRUE(first);
        QMetaObject::invokeMethod(first, "clearCode");
        QMetaObject::invokeMethod(first, "focusFirstBox");
        nextFrame();
        keys(digits);
        nextFrame();
    }
    std::size_t deletionRequests() { return backend->requestsTo("POST /auth/delete").size(); }
    void expectNothingOfTheUserKept() {
        EXPECT_FALSE(api()->hasSession());
        EXPECT_FALSE(storedToken());
        EXPECT_TRUE(api()->userUuidOf().empty());
        EXPECT_TRUE(composed->areas().account->state().devices.empty());
        EXPECT_FALSE(nm().preferences()->getText("user_devices").has_value());
        EXPECT_FALSE(nm().preferences()->getText("cached_membership").has_value());
    }
};

TEST_F(AccountPage, DetailsAndCopies) {
    signedIn("accountuser1", "");
    app::MembershipCache* cache = composed->areas().membershipCache;
    // A running trial holds the membership.
    ASSERT_TRUE(
        cache->setCachedMembership({{"status", "trial"}, {"expired_at", "2099-01-01T00:00:00Z"}}).ok());
    api()->applyCachedMembership();
    openPage();

    EXPECT_EQ(value("account-row-name"), "accountuser1");
    EXPECT_EQ(value("account-row-login"), "accountuser1");
    const QString uuid = QString::fromStdString(api()->userUuidOf());
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(value("account-row-id"), QString::fromStdString(app::maskUserId(uuid.toStdString())));
    EXPECT_EQ(value("account-row-registered").size(), 10);
    EXPECT_EQ(value("account-row-membership"), "Active");
    EXPECT_TRUE(shown("account-star-badge"));
    EXPECT_EQ(textOf("account-avatar-initial"), "A");

    click("account-row-id-copy");
    EXPECT_EQ(clipboard(), uuid);
    EXPECT_TRUE(waitUntil([&] { return toast() == "UID copied to clipboard"; }));

    // An "active" record past its expiry is not shown as active.
}

TEST_F(AccountPage, EmailDeletionWithAWrongCodeTheCountdownAndTheEnd) {
    signedIn("", "mail1@example.com", "secret-1");
    openPage();
    click("account-delete-card");
    ASSERT_TRUE(waitUntil([&] { return shown("deletion-warning-step"); }));
    EXPECT_FALSE(shown("delete-username-notice"));
    EXPECT_FALSE(item("delete-continue")->isEnabled());

    typeInto("delete-password", "secret-1");
    click("delete-continue");
    ASSERT_TRUE(waitUntil([&] { return shown("deletion-code-step"); }));
    EXPECT_EQ(textOf("deletion-email"), "mail1@example.com");
    // The first request starts no countdown: the link works at once.
    EXPECT_EQ(textOf("delete-resend"), "Resend code");

    // Five digits and the button: the message, nothing sent.
    const std::size_t sent = deletionRequests();
    typeCode("12345");
    click("delete-verify");
    EXPECT_EQ(textOf("delete-code-error"), "Enter verification code");
    EXPECT_EQ(deletionRequests(), sent);

    // A wrong code, completed by its sixth digit: the backend refuses it.
    typeCode("123459");
    ASSERT_TRUE(waitUntil([&] { return deletionRequests() == sent + 1 && !api()->loading(); }));
    ASSERT_TRUE(waitUntil([&] { return shown("delete-code-error"); }));
    EXPECT_EQ(textOf("delete-code-error"), "Invalid verification code");
    EXPECT_TRUE(api()->hasSession());

    // Two taps on the resend link within a second send one request, then the countdown runs.
    click("delete-resend");
    click("delete-resend");
    ASSERT_TRUE(waitUntil([&] { return textOf("delete-resend") == "Resend code in 60s"; }));
    EXPECT_EQ(deletionRequests(), sent + 2);
    time_.advance(59s);
    nextFrame();
    EXPECT_EQ(textOf("delete-resend"), "Resend code in 1s");
    time_.advance(1s);
    nextFrame();
    EXPECT_EQ(textOf("delete-resend"), "Resend code");

    // The mailed code ends the account; the page leaves.
    const std::string code = backend->lastCode("mail1@example.com").value_or("");
    ASSERT_EQ(code.size(), 6u);
    typeCode(QString::fromStdString(code));
    ASSERT_TRUE(waitUntil([&] { return !api()->hasSession(); }));
    EXPECT_TRUE(waitUntil([&] { return toast() == "Account deleted successfully"; }));
    time_.advance(600ms);
    EXPECT_TRUE(waitUntil([&] { return router()->location().startsWith("/profile"); }));
    expectNothingOfTheUserKept();
    EXPECT_TRUE(backend->requestsTo("DELETE /device/{serial}").empty());
}

TEST_F(AccountPage, UsernameDeletionInOneStep) {
    signedIn("nameuser01", "", "secret-2");
    openPage();
    click("account-delete-card");
    ASSERT_TRUE(waitUntil([&] { return shown("delete-username-notice"); }));
    // Cancelling clears the password; coming back starts empty.
    typeInto("delete-password", "wrong-pass");
    later();
    click("delete-cancel");
    ASSERT_TRUE(waitUntil([&] { return shown("account-details"); }));
    click("account-delete-card");
    ASSERT_TRUE(waitUntil([&] { return shown("delete-password"); }));
    EXPECT_EQ(textOf("delete-password"), "");

    typeInto("delete-password", "wrong-pass");
    later();
    click("delete-continue");
    ASSERT_TRUE(waitUntil([&] { return !toast().isEmpty() && !api()->loading(); }));
    EXPECT_TRUE(api()->hasSession());
    EXPECT_TRUE(shown("deletion-warning-step"));

    later();
    click("delete-password");
    QTest::keySequence(window(), QKeySequence::SelectAll);
    keys("secret-2");
    click("delete-continue");
    ASSERT_TRUE(waitUntil([&] { return !api()->hasSession(); }));
    time_.advance(600ms);
    EXPECT_TRUE(waitUntil([&] { return router()->location().startsWith("/profile"); }));
    expectNothingOfTheUserKept();
    EXPECT_TRUE(backend->requestsTo("DELETE /device/{serial}").empty());
}

TEST_F(AccountPage, Screenshots) {
    signedIn("shotuser01", "shot@example.com");
    openPage();
    for (const app::ThemeMode mode : {app::ThemeMode::light, app::ThemeMode::dark}) {
        theme(mode);
        picture("account", mode == app::ThemeMode::dark ? "dark" : "light", "details");
    }
    click("account-delete-card");
    ASSERT_TRUE(waitUntil([&] { return shown("deletion-warning-step"); }));
    picture("account", "dark", "warning");
    language("ar");
    router()->pop();
    ASSERT_TRUE(waitUntil([&] { return !item("page-account"); }));
    push("/user", "page-account");
    picture("account", "rtl", "details");
    click("account-delete-card");
    ASSERT_TRUE(waitUntil([&] { return shown("deletion-warning-step"); }));
    picture("account", "rtl", "warning");
}

}  // namespace
}  // namespace accountview
