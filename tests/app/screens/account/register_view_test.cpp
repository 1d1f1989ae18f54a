// The registration page in the real QML against the development backend: a
// username sign-up that lands signed in, an e-mail sign-up through the code
// step with its resend countdown on the virtual clock, a wrong code and the
// right one, a guest converting through "/register?from=purchase" (the page
// pops with true, or keeps the guest and pops with false), and the pictures of
// each step in light, dark and Arabic.
#include "tests/app/screens/account/account_forms_fixture.h"

namespace accountviewtest {
namespace {

class RegisterView : public AccountViewFixture {
protected:
    void fillPasswords(const QString& password = "secret-1") {
        type("register-password-input", password);
        type("register-confirm-input", password);
    }
    void toCodeStep(const QString& email) {
        click("register-mode-email");
        type("register-email-input", email);
        fillPasswords();
        click("register-submit");
        ASSERT_TRUE(waitUntil([&] {
            return shown("register-code") && item("register-code-step")->opacity() >= 1.0;
        })) << toast().toStdString();
    }
    std::string code(const std::string& address) { return backend->lastCode(address).value_or(""); }
};

TEST_F(RegisterView, UsernameSignUpLandsSignedInAndSendsTheFilteredInvitation) {
    open("/register", "page-register");
    EXPECT_TRUE(shown("register-notice-username"));
    // Both boxes start ticked; with both unticked only the age is asked for.
    click("register-age-box");
    click("register-terms-box");
    type("register-username-input", "new_member 01!");
    EXPECT_EQ(textOf("register-username-input"), "newmember01");
    fillPasswords();
    click("register-submit");
    EXPECT_EQ(toast(), "Please confirm that you are at least 13 years old to continue");
    click("register-age-box");
    click("register-terms-box");

    type("register-referral-code-input", "inv_-1x");
    EXPECT_EQ(textOf("register-referral-code-input"), "INV-1X");
    click("register-submit");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Registration successful!"; })) << toast().toStdString();
    const auto sent = backend->requestsTo("POST /auth/register");
    ASSERT_EQ(sent.size(), 1u);
    const base::Json body = base::parseJson(sent[0].body).value();
    EXPECT_EQ(body["username"], "newmember01");
    EXPECT_EQ(body["referrer"], "INV-1X");
    EXPECT_FALSE(body.contains("email"));
    time_.advance(500ms);
    ASSERT_TRUE(waitUntil([&] { return router()->location() == "/dashboard"; }));
    ASSERT_TRUE(service().currentUser());
    EXPECT_EQ((*service().currentUser())["username"], "newmember01");
}

TEST_F(RegisterView, EmailSignUpThroughTheCodeStepWithItsCountdown) {
    open("/register", "page-register");
    toCodeStep("ada@example.org");
    EXPECT_EQ(textOf("register-code-address"), "ada@example.org");
    EXPECT_EQ(textOf("register-resend"), "Resend code");  // enabled at once
    const std::size_t afterFirst = backend->requestsTo("POST /auth/register").size();

    // Five digits: asked for six, nothing sent; a sixth digit clears it and verifies.
    typeCode("12345");
    click("register-verify");
    EXPECT_EQ(textOf("register-code-error"), "Please enter the 6-digit code");
    EXPECT_EQ(backend->requestsTo("POST /auth/register").size(), afterFirst);
    const std::string first = code("ada@example.org");
    const QString last = first.back() == '9' ? "0" : "9";
    click("code-box-5");
    typeKeys(last);
    ASSERT_TRUE(waitUntil([&] { return toast() == "Invalid verification code"; })) << toast().toStdString();
    EXPECT_EQ(textOf("register-code-error"), "Invalid verification code");
    EXPECT_EQ(textOf("code-box-0"), "1");  // the digits stay

    // A resend starts the 60 s countdown; it counts down on the virtual clock.
    click("register-resend");
    ASSERT_TRUE(waitUntil([&] { return textOf("register-resend") == "Resend code in 60s"; }))
        << toast().toStdString();
    EXPECT_EQ(toast(), "Verification code sent");
    time_.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return textOf("register-resend") == "Resend code in 59s"; }));
    const std::size_t afterResend = backend->requestsTo("POST /auth/register").size();
    click("register-resend");  // disabled while it counts
    EXPECT_EQ(backend->requestsTo("POST /auth/register").size(), afterResend);
    for (int i = 0; i < 59; ++i) time_.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return textOf("register-resend") == "Resend code"; }))
        << textOf("register-resend").toStdString();

    QMetaObject::invokeMethod(item("register-code"), "clearCode");
    typeCode(QString::fromStdString(code("ada@example.org")));
    ASSERT_TRUE(waitUntil([&] { return toast() == "Registration successful!"; })) << toast().toStdString();
    time_.advance(500ms);
    ASSERT_TRUE(waitUntil([&] { return router()->location() == "/dashboard"; }));
    EXPECT_EQ((*service().currentUser())["email"], "ada@example.org");
}

TEST_F(RegisterView, GuestFromPurchasePopsTrueOnSuccessAndKeepsTheGuestOnFailure) {
    ASSERT_TRUE(finish(session->createGuestAccount()));
    const auto guestToken = service().sessionToken();
    std::vector<QVariant> results;
    QObject::connect(router(), &app::AppRouter::popped,
                     [&](const QString&, const QVariant& result) { results.push_back(result); });

    // A failed profile after the sign-up keeps the guest; backing out pops with false.
    router()->go("/dashboard");
    router()->push("/register?from=purchase");
    arrive("page-register");
    type("register-username-input", "convert001");
    fillPasswords();
    backend->script("POST /user", devbackend::Answer::envelope(500, "Profile store down"), "", 1);
    click("register-submit");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Profile store down"; })) << toast().toStdString();
    EXPECT_EQ(service().sessionToken(), guestToken);
    EXPECT_EQ((*service().currentUser())["status"], "guest");
    click("account-back");
    ASSERT_TRUE(waitUntil([&] { return !shown("page-register"); }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], QVariant(false));
    EXPECT_EQ(router()->location(), "/dashboard");

    router()->push("/register?from=purchase");
    arrive("page-register");
    type("register-username-input", "convert002");
    fillPasswords();
    click("register-submit");
    ASSERT_TRUE(waitUntil([&] { return toast() == "Registration successful!"; })) << toast().toStdString();
    time_.advance(500ms);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1], QVariant(true));
    EXPECT_EQ(router()->location(), "/dashboard");
    EXPECT_NE(service().sessionToken(), guestToken);
    EXPECT_EQ((*service().currentUser())["status"], "active");
}

TEST_F(RegisterView, LegalLinksShowTheDocumentsAsPlainTextLoadingThemOnce) {
    open("/register", "page-register");
    click("register-terms-entry");
    ASSERT_TRUE(waitUntil([&] { return shown("legal-document-text"); }));
    EXPECT_TRUE(textOf("legal-document-text").startsWith("Kestrune development terms."));
    EXPECT_EQ(backend->requestsTo("GET /public/legal").size(), 1u);
    savePicture("register-terms-dialog.png");
    click("legal-document-close");
    ASSERT_TRUE(waitUntil([&] { return !shown("legal-document-text"); }));

    // Cached now: the privacy policy opens without asking again.
    click("register-privacy-entry");
    ASSERT_TRUE(waitUntil([&] { return shown("legal-document-text"); }));
    EXPECT_TRUE(textOf("legal-document-text").startsWith("Kestrune development privacy notice."));
    EXPECT_EQ(backend->requestsTo("GET /public/legal").size(), 1u);
}

TEST_F(RegisterView, PicturesOfBothModes) {
    open("/register", "page-register");
    saveLooks("register-username");
    click("register-mode-email");
    type("register-email-input", "ada@example.org");
    fillPasswords();
    saveLooks("register-email");
}

TEST_F(RegisterView, PicturesOfTheCodeStep) {
    open("/register", "page-register");
    toCodeStep("ada@example.org");
    saveLooks("register-code");
}

}  // namespace
}  // namespace accountviewtest
