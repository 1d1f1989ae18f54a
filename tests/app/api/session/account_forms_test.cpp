// The password reset and the sign-up against the development backend: the code
// requests that count a verification refusal as sent, the bodies, a reset or a
// sign-up that signs in whole, and the answers that must not become a session.
#include "tests/app/api/session/account_fixture.h"

namespace accounttest {
namespace {

class AccountFormsTest : public AccountFixture {
protected:
    // Gives an empty string when the backend mailed nothing to the address, so a missing mail
    // shows up as a refused code and not as a crash on an empty optional.
    std::string codeFor(const std::string& address) { return backend->lastCode(address).value_or(""); }
    // A code the backend did not send.
    std::string wrongCode(const std::string& address) {
        // The result differs from the mailed code whatever that is: a mailed "482913" gives
        // "000000", and a mailed "000000" gives "111111". A fixed wrong code would now and then be
        // the right one.
        return codeFor(address) == "000000" ? "111111" : "000000";
    }
    // Counts the bonus claims the sign-up asks for.
    void countClaims() {
        app::AccountHooks hooks;
        // The name is taken by value, so the coroutine owns it. The body waits for nothing before
        // co_return, so the captured `this` is read during the call itself. It answers true, so
        // each claim counts as granted.
        hooks.claimBonus = [this](std::string name) -> QCoro::Task<bool> {
            claims.push_back(std::move(name));
            co_return true;
        };
        session->setHooks(std::move(hooks));
    }
    // Claims in the order they were asked for. Tests compare the whole list, so an extra, missing
    // or swapped claim fails.
    std::vector<std::string> claims;
};

// Three requests go to the same route in turn: one without a code, one with a wrong code and one
// with the mailed code. Only the last may open a session.
TEST_F(AccountFormsTest, ResetMailsACodeThenSignsInWithTheNewPassword) {
    const std::string id = backendUser("resetuser1", "ada@example.org", "oldpass1");
    app::CodeRequestResult sent = finish(session->sendResetCode("ada@example.org", "newpass12"));
    EXPECT_TRUE(sent.success) << sent.message.value_or("");
    EXPECT_EQ(sent.message, "Verification code sent to your email");
    auto requests = backend->requestsTo("POST /auth/reset");
    ASSERT_EQ(requests.size(), 1u);
    // The vectors compare in order, so this pins the order of the body's keys as well as their
    // names. There is no "code" key yet, which is what sets a code request apart from the reset
    // itself.
    EXPECT_EQ(keysOf(requests[0].body),
              (std::vector<std::string>{"email", "password", "name", "serial", "system"}));
    EXPECT_FALSE(service().sessionToken());

    // A wrong code keeps the session empty and tells why.
    EXPECT_FALSE(
        finish(session->resetPassword("ada@example.org", "newpass12", wrongCode("ada@example.org"))));
    EXPECT_EQ(session->lastErrorText(), "Invalid verification code");
    EXPECT_FALSE(service().sessionToken());
    // A refused reset must also leave the auth flow it entered. A depth stuck above 0 would make
    // later session checks and guest sign-ups stand down.
    EXPECT_EQ(service().authFlowDepth(), 0);

    // The code is read from the backend only now, after the wrong attempt, which shows that one
    // failed try does not use up the mailed code.
    ASSERT_TRUE(finish(session->resetPassword("ada@example.org", "newpass12", codeFor("ada@example.org"))))
        << session->lastErrorText().value_or("");
    requests = backend->requestsTo("POST /auth/reset");
    // Code request, wrong code and right code make three, so index 2 below is the reset that
    // succeeded.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(keysOf(requests[2].body),
              (std::vector<std::string>{"email", "password", "name", "serial", "system", "code"}));
    ASSERT_TRUE(service().currentUser());
    // The id of the user created at the top: the reset signs in to the existing account and does
    // not make another.
    EXPECT_EQ((*service().currentUser())["id"], id);
    // The token has to agree in the secret store, the service and the HTTP client, and the user
    // record in storage and memory. A gap between them would show one account and send requests as
    // another.
    EXPECT_EQ(storedToken(), service().sessionToken());
    EXPECT_EQ(storedUser(), service().currentUser());
    EXPECT_EQ(client().bearerToken(), service().sessionToken());
    // Proves that the backend took the new password. It comes last because this sign-in fills the
    // session by itself and would hide what the reset left there.
    EXPECT_EQ(signIn("resetuser1", "newpass12")["code"], 0);
}

TEST_F(AccountFormsTest, CodeRequestRefusalsAndAResetWhoseProfileFails) {
    // 401 counts as sent only when it asks for a verification, in any case.
    backend->script("POST /auth/reset", Answer::envelope(401, "VERIFICATION needed"), "", 1);
    EXPECT_TRUE(finish(session->sendResetCode("ada@example.org", "newpass12")).success);
    backend->script("POST /auth/reset", Answer::envelope(401, "Unauthorized"), "", 1);
    app::CodeRequestResult refused = finish(session->sendResetCode("ada@example.org", "newpass12"));
    // The text has no word about verification, so the same 401 that counted as sent above is now a
    // refusal.
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, "Unauthorized");
    EXPECT_EQ(session->lastErrorText(), "Unauthorized");

    // Signed in as one account; a reset whose token comes with a device id but
    // whose profile call fails holds that token and device, with no record of
    // the account that was signed in before.
    backendUser("first0001", "", "secret1");
    // This sign-in puts a token, a user record and a device in place. Without it the checks for a
    // dropped record below would pass on a session that was empty anyway.
    ASSERT_EQ(signIn("first0001", "secret1")["code"], 0);
    backend->script("POST /auth/reset",
                    Answer::envelope(0, "Password reset successful",
                                     base::Json{{"token", "tok-after-reset"}, {"id", "dev-42"}}),
                    "", 1);
    backend->script("POST /user", Answer::envelope(500, "Profile store down"), "", 1);
    // True although the profile call fails: the password is changed and the token is held by then.
    // The sign-up is stricter and refuses in the same situation.
    EXPECT_TRUE(finish(session->resetPassword("ada@example.org", "newpass12", "123456")));
    EXPECT_EQ(service().sessionToken(), "tok-after-reset");
    EXPECT_EQ(storedToken(), "tok-after-reset");
    EXPECT_EQ(client().bearerToken(), "tok-after-reset");
    EXPECT_EQ(service().currentDeviceId(), "dev-42");
    EXPECT_EQ(prefs()->getText("current_device_id"), "dev-42");
    // The record of first0001 must go from memory and from storage. Kept beside the new token, it
    // would show the wrong account.
    EXPECT_FALSE(service().currentUser());
    EXPECT_FALSE(storedUser());
    EXPECT_EQ(service().authFlowDepth(), 0);
    const auto token = service().sessionToken();

    // A reset answer without a token changes nothing in the session.
    backend->script("POST /auth/reset", Answer::envelope(0, "ok", base::Json{{"token", ""}, {"id", "9"}}), "",
                    1);
    // An empty token string is treated like a missing one, and the id "9" that comes with it is
    // not taken either. The call still reports true, since the backend answered code 0.
    EXPECT_TRUE(finish(session->resetPassword("ada@example.org", "newpass12", "123456")));
    EXPECT_EQ(service().sessionToken(), token);
    // Compares memory with storage and not with "dev-42", so it catches a device id written to
    // only one of the two.
    EXPECT_EQ(service().currentDeviceId(), prefs()->getText("current_device_id"));
}

TEST_F(AccountFormsTest, UsernameSignUpLandsSignedInAndClaimsTheBonuses) {
    countClaims();
    // An address is passed along with the user name on purpose. The body checked below has
    // "username" and no "email", so the name wins when both are given.
    ASSERT_TRUE(
        finish(session->registerAccount("ada@example.org", "secret1", "newmember01", std::nullopt, "INV-1")))
        << session->lastErrorText().value_or("");
    auto sent = backend->requestsTo("POST /auth/register");
    ASSERT_EQ(sent.size(), 1u);
    // The invitation "INV-1" travels as "referrer", at the end. No "code" key appears, because
    // this way of signing up needs no mailed code.
    EXPECT_EQ(keysOf(sent[0].body),
              (std::vector<std::string>{"username", "password", "name", "serial", "system", "referrer"}));
    ASSERT_TRUE(service().currentUser());
    EXPECT_EQ((*service().currentUser())["username"], "newmember01");
    EXPECT_EQ(storedToken(), service().sessionToken());
    // The second claim belongs to the referrer: the sign-up by email further down passes none and
    // asks for the welcome bonus alone.
    EXPECT_EQ(claims, (std::vector<std::string>{"welcome_bonus", "refer_bonus"}));

    // Emptied so that the check at the end sees only what the refused sign-up asks for.
    claims.clear();
    EXPECT_FALSE(finish(session->registerAccount(std::nullopt, "secret1", "newmember01", std::nullopt, "")));
    EXPECT_EQ(session->lastErrorText(), "User name already taken");
    EXPECT_TRUE(claims.empty());
}

TEST_F(AccountFormsTest, EmailSignUpGoesThroughTheMailedCode) {
    countClaims();
    ASSERT_TRUE(finish(session->sendSignupCode("ada@example.org", "secret1")));
    EXPECT_FALSE(service().sessionToken());
    // Asking for a code creates no session, so no bonus may be claimed yet.
    EXPECT_TRUE(claims.empty());
    auto sent = backend->requestsTo("POST /auth/register");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(keysOf(sent[0].body),
              (std::vector<std::string>{"email", "password", "name", "serial", "system"}));

    EXPECT_FALSE(finish(session->registerAccount("ada@example.org", "secret1", std::nullopt,
                                                 wrongCode("ada@example.org"), std::nullopt)));
    EXPECT_EQ(session->lastErrorText(), "Invalid verification code");
    EXPECT_FALSE(service().sessionToken());

    ASSERT_TRUE(finish(session->registerAccount("ada@example.org", "secret1", std::nullopt,
                                                codeFor("ada@example.org"), std::nullopt)));
    ASSERT_TRUE(service().currentUser());
    EXPECT_EQ((*service().currentUser())["email"], "ada@example.org");
    // The list was not cleared along the way, so this single entry also shows that neither the
    // code request nor the wrong code claimed anything.
    EXPECT_EQ(claims, (std::vector<std::string>{"welcome_bonus"}));
    // A 401 to a request with a code is a refusal, whatever it says.
    backend->script("POST /auth/register", Answer::envelope(401, "Verification required"), "", 1);
    // The same wording would count as sent if the request carried no code. Here it has to fail, or
    // a rejected code would look like a mailed one.
    EXPECT_FALSE(
        finish(session->registerAccount("bob@example.org", "secret1", std::nullopt, "123456", std::nullopt)));
    EXPECT_EQ(session->lastErrorText(), "Verification required");
}

TEST_F(AccountFormsTest, SignUpWithoutTokenOrUserKeepsTheGuestSession) {
    ASSERT_TRUE(finish(session->createGuestAccount()));
    const auto token = service().sessionToken();
    const auto user = service().currentUser();
    // Both must be present. If they were empty, the comparisons in the loop would hold for a
    // session that had been lost.
    ASSERT_TRUE(token && user);

    // `profile` is empty where the registration answer already ends the sign-up, and `error` is
    // the text the form should show.
    struct Case {
        const char* what;
        Answer registration;
        std::optional<Answer> profile;
        const char* error;
    };
    // A failing profile passes its own message on. Where the answer has code 0 but lacks the token
    // or the user, its message speaks of success, so the general "Registration failed" is shown
    // instead.
    const Case cases[] = {
        {"code 0 without a token",
         Answer::envelope(0, "Registration successful", base::Json{{"id", "7"}}),
         {},
         "Registration failed"},
        {"profile refused", Answer::envelope(0, "ok", base::Json{{"id", "7"}, {"token", "tok-new"}}),
         Answer::envelope(500, "Profile store down"), "Profile store down"},
        {"profile without a user", Answer::envelope(0, "ok", base::Json{{"id", "7"}, {"token", "tok-new"}}),
         Answer::envelope(0, "User retrieved"), "Registration failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend->script("POST /auth/register", c.registration, "", 1);
        // Scripted only if the case reaches the profile call. An answer nobody fetches would stay
        // queued and be met by the next case.
        if (c.profile) backend->script("POST /user", *c.profile, "", 1);
        EXPECT_FALSE(finish(
            session->registerAccount(std::nullopt, "secret1", "newmember02", std::nullopt, std::nullopt)));
        EXPECT_EQ(session->lastErrorText(), c.error);
        // Checked after every case against the guest's values taken before the loop, so damage
        // done by one case cannot pass as the starting point of the next.
        EXPECT_EQ(service().sessionToken(), token);
        EXPECT_EQ(service().currentUser(), user);
        EXPECT_EQ(storedToken(), token);
        EXPECT_EQ(client().bearerToken(), token);
        EXPECT_EQ(service().authFlowDepth(), 0);
    }
}

}  // namespace
}  // namespace accounttest
