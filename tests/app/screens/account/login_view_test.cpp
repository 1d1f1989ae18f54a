// The sign-in page and its forgot-password flow in the real QML against the
// development backend: the field rules (nothing is sent for a refused field),
// sign-in with the wrong and the right password, the connection-failure hints,
// the reset from "/login" through the mailed code to "/dashboard", and the
// pictures of each step in light, dark and Arabic.
#include <kestrune/settings.h>

#include "tests/app/screens/account/account_forms_fixture.h"

namespace accountviewtest {
namespace {

// Adds the steps that several tests share: reaching the page's controller, counting what was sent,
// and walking into the reset flow. The ASSERT lines in the void helpers leave the helper alone, so
// after a failure there the calling test runs on and may report further errors.
class LoginView : public AccountViewFixture {
protected:
    // Looked up on each call instead of being stored, because navigation can replace the page.
    // Gives null while no sign-in page is found.
    QObject* controller() {
        QQuickItem* page = item("page-login");
        return page ? page->findChild<QObject*>("login-controller") : nullptr;
    }
    // Adds up sign-in and reset requests, so a zero shows that neither form sent anything.
    std::size_t accountRequests() {
        return backend->requestsTo("POST /auth/login").size() +
               backend->requestsTo("POST /auth/reset").size();
    }
    // Expects the sign-in form to be on screen. The identifier is typed first because the flow
    // fills its address field from it when it opens.
    void openResetFlowFor(const QString& identifier) {
        type("login-identifier-input", identifier);
        click("login-forgot");
        // Taken at its place once it has slid in.
        ASSERT_TRUE(waitUntil([&] { return shown("reset-flow") && item("reset-flow")->opacity() >= 1.0; }));
    }
    // Expects the sign-in form and leaves the test on the code step with a code mailed. The
    // password has nine characters, which meets the reset's minimum of eight, and both fields get
    // the same text, so the local checks let it through.
    void toCodeStep(const std::string& email) {
        openResetFlowFor(QString::fromStdString(email));
        type("reset-new-password-input", "newpass12");
        type("reset-confirm-password-input", "newpass12");
        click("reset-submit");
        ASSERT_TRUE(waitUntil([&] { return shown("reset-code"); })) << toast().toStdString();
        EXPECT_EQ(toast(), "Verification code sent");
    }
};

TEST_F(LoginView, RefusedFieldsShowTheirMessageAndSendNothing) {
    open("/login", "page-login");
    // Submitting the untouched form shows both messages at once: the check does not stop at the
    // first bad field.
    click("login-submit");
    EXPECT_EQ(textOf("login-identifier-error"), "Please enter your email or username");
    EXPECT_EQ(textOf("login-password-error"), "Enter your password");

    // An empty error column means that the field must show no message.
    struct Case {
        QString identifier, password, identifierError, passwordError;
    };
    const QString format = "Enter a valid email address, or a username of 8\u201320 letters and digits";
    const QString refusedPassword = "Use at most 128 characters and no control characters in the password";
    // Each case spoils one field and keeps the other valid, so a message under the wrong field is
    // noticed.
    const Case cases[] = {
        {QString::fromUtf8("j\u00fcrgen@example.de"), "secret", format, ""},
        {QString(10'000, u'a') + "@example.com", "secret", format, ""},
        {QString("abcd\u0001efgh"), "secret", format, ""},
        {"member0001", QString(10'000, u'p'), "", refusedPassword},
        {"member0001", QString("pass\tword"), "", refusedPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.left(30).toStdString());
        // Set on the controller instead of typed, so control characters and 10,000-character texts
        // reach the check as they stand, without passing through the input item.
        controller()->setProperty("identifier", c.identifier);
        controller()->setProperty("password", c.password);
        click("login-submit");
        EXPECT_EQ(textOf("login-identifier-error").replace("<none>", ""), c.identifierError);
        EXPECT_EQ(textOf("login-password-error").replace("<none>", ""), c.passwordError);
    }
    // Covers the empty submission and all five cases together, since the count runs from the start
    // of the test.
    EXPECT_EQ(accountRequests(), 0u);
    EXPECT_EQ(router()->location(), "/login");
}

TEST_F(LoginView, WrongThenRightPasswordLandsSignedInOnTheDashboard) {
    // The id is kept to prove at the end that the session belongs to this very account.
    const std::string id = backendUser("member0001", "ada@example.org", "secret one");
    open("/login", "page-login");
    // The blanks are there on purpose: the request must carry the trimmed address while the field
    // keeps what was typed.
    type("login-identifier-input", "  ada@example.org ");
    type("login-password-input", "wrong one");
    click("login-submit");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Invalid account or password"; })) << toast().toStdString();
    EXPECT_EQ(router()->location(), "/login");
    EXPECT_EQ(textOf("login-identifier-input"), "  ada@example.org ");  // the fields keep their texts

    // Typing replaces the earlier text. If it were appended, the body checked below would not hold
    // "secret one" alone.
    type("login-password-input", "secret one");
    click("login-submit");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Welcome back!"; })) << toast().toStdString();
    const auto sent = backend->requestsTo("POST /auth/login");
    // An ASSERT, because sent[1] is read next. The first entry is the attempt with the wrong
    // password.
    ASSERT_EQ(sent.size(), 2u);
    const base::Json body = base::parseJson(sent[1].body).value();
    EXPECT_EQ(body["email"], "ada@example.org");
    EXPECT_EQ(body["password"], "secret one");
    // The page stays for the toast, then the dashboard replaces the stack.
    EXPECT_EQ(router()->location(), "/login");
    // The move to the dashboard waits on the virtual clock, so the test has to step it forward
    // itself.
    time_.advance(500ms);
    ASSERT_TRUE(waitUntil([&] { return router()->location() == "/dashboard"; }));
    // A depth of 1 shows that the sign-in page was replaced and not covered, so going back cannot
    // return to it.
    EXPECT_EQ(router()->depth(), 1);
    ASSERT_TRUE(service().currentUser());
    EXPECT_EQ((*service().currentUser())["id"], id);
    EXPECT_TRUE(composed->apiProvider()->hasSession());
}

TEST_F(LoginView, WithoutAnEndpointTheToastNamesTheRecordedCause) {
    open("/login", "page-login");
    type("login-identifier-input", "member0001");
    type("login-password-input", "secret1");
    // Taken away after the page is open and filled, so the submission itself is what meets the
    // missing endpoint.
    nm().setBaseUrl(std::nullopt);
    nm().setLastFailure(app::DiscoveryFailure{app::DiscoveryFailureReason::githubBlocked, std::nullopt});
    click("login-submit");
    ASSERT_TRUE(waitUntil([&] { return toasts()->showing(); }));
    EXPECT_TRUE(toast().startsWith("Network restricted. Content delivery services are blocked"))
        << toast().toStdString();
    // Compared with the setting instead of a copied text, so a changed contact does not break the
    // test.
    EXPECT_TRUE(toast().endsWith(QString::fromLatin1(settings::kSupportContactAddress)))
        << toast().toStdString();

    // With no recorded cause the same submission falls back to the general text. The first toast
    // may still be showing, so the wait looks at the text and not merely at whether a toast is up.
    nm().clearLastFailure();
    click("login-submit");
    ASSERT_TRUE(waitUntil([&] { return toast().startsWith("Connection failed due to an unknown error"); }))
        << toast().toStdString();
    EXPECT_EQ(accountRequests(), 0u);
}

// One long walk on purpose: each part starts from the state that the one before it left, so the
// order of the blocks matters.
TEST_F(LoginView, ResetFromTheLinkThroughTheMailedCodeToTheDashboard) {
    const std::string id = backendUser("resetuser1", "ada@example.org", "oldpass1");
    open("/login", "page-login");

    // A username cannot reset: told so, and the flow opens with an empty address.
    openResetFlowFor("resetuser1");
    // Both sides are cut to 40 characters, so the test holds the start of the sentence and leaves
    // its ending free.
    EXPECT_EQ(toast().left(40),
              QString("An account registered with a username has no email address").left(40));
    EXPECT_EQ(textOf("reset-email-input"), "");
    click("account-back");
    // The flow leaves with an animation on the virtual clock. Without this step the sign-in form
    // would not come back.
    time_.advance(600ms);
    ASSERT_TRUE(waitUntil([&] { return shown("login-form"); }));

    // The mismatch is told before the length, and nothing is sent.
    openResetFlowFor("ada@example.org");
    EXPECT_EQ(textOf("reset-email-input"), "ada@example.org");
    // "abc" and "abd" break both rules, and the mismatch wins. Once both are "abc", the length of
    // three is what remains to be told.
    type("reset-new-password-input", "abc");
    type("reset-confirm-password-input", "abd");
    click("reset-submit");
    // Read without waiting, because these checks are made locally and answer within the click.
    EXPECT_EQ(toast(), "Passwords do not match");
    type("reset-confirm-password-input", "abc");
    click("reset-submit");
    EXPECT_EQ(toast(), "Password must be at least 8 characters");
    EXPECT_TRUE(backend->requestsTo("POST /auth/reset").empty());

    // Back on step 0 closes the flow after its exit and empties its fields.
    click("account-back");
    time_.advance(600ms);
    ASSERT_TRUE(waitUntil([&] { return shown("login-form"); }));
    toCodeStep("ada@example.org");

    // A wrong code: its message, the digits stay.
    const std::string code = backend->lastCode("ada@example.org").value_or("");
    // The mailed code could itself be all zeros, so the wrong one is chosen to differ from it in
    // any case.
    const QString wrong = code == "000000" ? "111111" : "000000";
    // No button is clicked after this: filling the last box sends the code.
    typeCode(wrong);
    ASSERT_TRUE(waitUntil([&] { return toast() == "Invalid verification code"; })) << toast().toStdString();
    EXPECT_EQ(textOf("code-box-5"), wrong.right(1));
    EXPECT_TRUE(shown("reset-code"));
    // A refused code must not leave a session behind.
    EXPECT_FALSE(service().sessionToken());

    // Back to step 0 keeps the texts; sending again mails a new code.
    click("account-back");
    ASSERT_TRUE(waitUntil([&] { return shown("reset-email"); }));
    EXPECT_EQ(textOf("reset-new-password-input"), "newpass12");
    // Sent without retyping, which works because both passwords were kept.
    click("reset-submit");
    ASSERT_TRUE(waitUntil([&] { return shown("reset-code"); }));
    // The wrong digits from the first attempt must not wait in the boxes for the new code.
    EXPECT_EQ(textOf("code-box-0"), "");
    // Read from the backend again, since `code` still holds the one from the first mail.
    typeCode(QString::fromStdString(backend->lastCode("ada@example.org").value_or("")));
    ASSERT_TRUE(waitUntil([&] { return router()->location() == "/dashboard"; })) << toast().toStdString();
    EXPECT_EQ(toast(), "Password reset successfully");
    ASSERT_TRUE(service().currentUser());
    EXPECT_EQ((*service().currentUser())["id"], id);
    // Signing in by username with the new password shows that the backend changed the account
    // itself and that the reset did more than open a session.
    EXPECT_EQ(signIn("resetuser1", "newpass12")["code"], 0);
}

TEST_F(LoginView, PicturesOfTheFormAndEachResetStep) {
    backendUser("resetuser1", "ada@example.org", "oldpass1");
    open("/login", "page-login");
    // Each picture is taken before the next input, so the sign-in form and step 0 are seen before
    // new text goes in. The names must differ to keep the steps apart.
    saveLooks("login");
    openResetFlowFor("ada@example.org");
    saveLooks("reset-step0");
    type("reset-new-password-input", "newpass12");
    type("reset-confirm-password-input", "newpass12");
    click("reset-submit");
    ASSERT_TRUE(waitUntil([&] { return shown("reset-code"); }));
    saveLooks("reset-step1");
}

}  // namespace
}  // namespace accountviewtest
