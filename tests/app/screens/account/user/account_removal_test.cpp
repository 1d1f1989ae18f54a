// Logout and account deletion against the development backend: the device
// record removed (or the session kept when the backend refuses), and nothing of
// the user left in memory, in the store or in what the next account sends.
#include "tests/app/screens/account/account_ops_fixture.h"

namespace accountops {
namespace {

// Stored keys that expectNoSession() looks up one by one. A new key holding data of the signed-in
// user is checked only once it is listed here.
constexpr const char* kSessionKeys[] = {"current_user",      "current_device_id",    "user_devices",
                                        "user_bonus_status", "auth_token_timestamp", "auth_token"};

// Runs logout and account deletion and checks both ends: the requests the backend recorded and
// what is left locally. A typical test signs in, plants recognisable values with fillUserFields(),
// ends the session, and lets expectNoSession() show that memory and store are back to their
// defaults. Refused attempts are checked the other way round, with the session still there.
class AccountRemovalTest : public AccountOpsFixture {
protected:
    // Values of other areas that belong to the signed-in user.
    void fillUserFields() {
        // Each value differs from what expectNoSession() expects, for example tier 4 against 1 and
        // limit 5 against 10, so a field that was not reset shows up.
        app::WalletState& wallet = areas.wallet->wallet();
        wallet.walletId = "W-1";
        wallet.heldBalance = 100;
        wallet.availableBalance = 1134;
        app::ReferralState& referral = areas.wallet->referral();
        referral.referralTier = 4;
        referral.referralCode = "REF-A";
        areas.account->state().deviceLimit = 5;
    }
    // The wallet, referral and limit checks prove a reset only if those fields were filled
    // beforehand; untouched defaults would pass too.
    void expectNoSession() {
        EXPECT_FALSE(api->hasSession());
        EXPECT_FALSE(service().currentUser());
        EXPECT_FALSE(service().sessionToken());
        EXPECT_FALSE(storedToken());
        for (const char* key : kSessionKeys) EXPECT_FALSE(prefs()->contains(key)) << key;
        EXPECT_EQ(api->walletId(), "");
        EXPECT_EQ(api->balance(), 0);
        EXPECT_EQ(api->heldBalance(), 0);
        EXPECT_EQ(api->availableBalance(), 0);
        // Not everything resets to zero or empty: the tier returns to 1 and the device limit to
        // 10.
        EXPECT_EQ(areas.wallet->referral().referralTier, 1);
        EXPECT_EQ(api->referralCode(), "");
        EXPECT_TRUE(areas.account->state().devices.empty());
        EXPECT_EQ(deviceLimit(), 10);
    }
};

TEST_F(AccountRemovalTest, LogoutRemovesThisDeviceThenTheWholeSession) {
    signedIn("firstuser1", "");
    fillUserFields();
    // The argument false also removes the device at the backend; true ends the session locally and
    // sends nothing.
    const base::Json answer = finish(api->logout(false));
    EXPECT_EQ(answer.value("code", -1), 0);
    EXPECT_EQ(answer.value("message", ""), "Logout successful");
    const auto removed = backend->requestsTo("DELETE /device/{serial}");
    ASSERT_EQ(removed.size(), 1u);
    // The request is looked up by its route pattern, while the recorded path holds the actual
    // serial.
    EXPECT_EQ(removed[0].path, "/v1/device/GUID-1234");
    expectNoSession();
    ASSERT_FALSE(published.empty());
    // The last value published has to be empty, so that listeners end up with nobody signed in.
    EXPECT_FALSE(published.back());
}

TEST_F(AccountRemovalTest, RefusedRemovalKeepsTheSessionButAnExpiredTokenLogsOut) {
    struct Case {
        int code;
        const char* message;
        bool signedOut;
    };
    // A 500 or 403 is handed back with its own code and the session stays. A 401 means the session
    // is already void, so logout goes through with code 0 but still passes on the backend's
    // message.
    for (const Case c : {Case{500, "Server busy", false}, Case{403, "Forbidden here", false},
                         Case{401, "Token expired", true}}) {
        signedIn("firstuser1", "");
        fillUserFields();
        // The code is set both in the envelope and as the HTTP status.
        backend->script("DELETE /device/{serial}", Answer::envelope(c.code, c.message).status(c.code), "", 1);
        const base::Json answer = finish(api->logout(false));
        if (c.signedOut) {
            EXPECT_EQ(answer.value("code", -1), 0) << c.code;
            EXPECT_EQ(answer.value("message", ""), c.message);
            expectNoSession();
        } else {
            EXPECT_EQ(answer.value("code", -1), c.code);
            EXPECT_EQ(answer.value("message", ""), c.message);
            EXPECT_TRUE(api->hasSession()) << c.code;
            EXPECT_TRUE(storedToken()) << c.code;
            EXPECT_EQ(api->walletId(), "W-1") << c.code;
            // The kept session is ended locally before the next round signs in.
            finish(api->logout(true));
        }
        // Removing the user lets the next round start from a fresh "firstuser1".
        backend->withState([](devbackend::State& s) {
            if (auto* u = s.userByUsername("firstuser1")) s.deleteUser(u->id);
            return 0;
        });
    }
}

TEST_F(AccountRemovalTest, LocalLogoutOrNoSerialSendsNothing) {
    signedIn("firstuser1", "");
    EXPECT_EQ(finish(api->logout(true)).value("message", ""), "Logout successful");
    expectNoSession();

    // The first logout left the account at the backend, so the same user can simply sign in again.
    signIn("firstuser1", "secret-1");
    ASSERT_TRUE(api->hasSession());
    // This device info has no serial, so there is no device to name in a removal request; logout
    // still succeeds and clears everything.
    service().setAuthDeviceInfo(base::Json{{"type", "unknown"}, {"name", "Unknown Device"}});
    EXPECT_EQ(finish(api->logout(false)).value("code", -1), 0);
    expectNoSession();
    // The count covers both logouts.
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 0u);
}

TEST_F(AccountRemovalTest, TheNextAccountSeesAndSendsNothingOfTheFirst) {
    signedIn("firstuser1", "");
    settle(devices->loadDevices());
    // The limit of 5 comes from the first account's list. If it survived the logout, the second
    // account would show 5 instead of 10.
    ASSERT_EQ(deviceLimit(), 5);
    fillUserFields();
    // The token is copied now because logout clears it.
    const std::string firstToken = *service().sessionToken();
    ASSERT_EQ(finish(api->logout(false)).value("code", -1), 0);

    signedIn("seconduser2", "");
    const std::string secondToken = *service().sessionToken();
    EXPECT_NE(secondToken, firstToken);
    // The second account's list answer carries no limit of its own.
    backend->script("POST /device", Answer::envelope(0, "ok", {{"devices", base::Json::array()}}), "", 1);
    settle(devices->loadDevices());
    EXPECT_EQ(deviceLimit(), 10);
    EXPECT_EQ(api->walletId(), "");
    EXPECT_EQ(areas.wallet->referral().referralTier, 1);
    EXPECT_EQ(api->displayNameOf(), "seconduser2");
    const auto lists = backend->requestsTo("POST /device");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().header("Authorization"), "Bearer " + secondToken);
    // Nothing after the second sign-in carries the first account's token.
    const auto logins = backend->requestsTo("POST /auth/login");
    // With exactly two logins, the last one marks where the second account begins.
    ASSERT_EQ(logins.size(), 2u);
    for (const auto& r : backend->requests()) {
        // Requests up to the second login are skipped, since the first account's own calls, such
        // as its logout, rightly carry its token.
        if (r.seq <= logins.back().seq) continue;
        EXPECT_NE(r.header("Authorization"), "Bearer " + firstToken) << r.route;
    }
}

TEST_F(AccountRemovalTest, EmailAccountIsDeletedWithTheMailedCode) {
    const std::string email = "owner@example.org";
    const std::string id = signedIn("", email);
    const base::Json sent = finish(removal->requestAccountDeletionCode("secret-1"));
    EXPECT_EQ(sent, (base::Json{{"success", true}, {"message", "Verification code sent"}}));
    const auto requested = backend->requestsTo("POST /auth/delete");
    ASSERT_EQ(requested.size(), 1u);
    // The same route serves both steps: without "code" it asks for a mail, with "code" it confirms
    // the deletion.
    EXPECT_EQ(keysOf(requested[0].body),
              (std::vector<std::string>{"email", "password", "name", "serial", "system"}));
    const std::string code = backend->lastCode(email).value_or("");
    ASSERT_EQ(code.size(), 6u);

    const std::string wrong = code == "000000" ? "111111" : "000000";
    EXPECT_FALSE(finish(removal->deleteAccountWithCode("secret-1", wrong)));
    EXPECT_EQ(lastError(), "Invalid verification code");
    EXPECT_TRUE(api->hasSession());

    // Filled only after the refusal, so the reset checked below is the work of the accepted
    // deletion.
    fillUserFields();
    EXPECT_TRUE(finish(removal->deleteAccountWithCode("secret-1", code)));
    const auto confirmed = backend->requestsTo("POST /auth/delete");
    // The three requests are the code request, the wrong code and the right one, so index 2 is the
    // accepted one.
    ASSERT_EQ(confirmed.size(), 3u);
    EXPECT_EQ(keysOf(confirmed[2].body),
              (std::vector<std::string>{"email", "password", "name", "serial", "system", "code"}));
    expectNoSession();
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 0u);
    EXPECT_FALSE(api->loading());
    // Unlike a logout, deletion also removes the user from the backend.
    EXPECT_TRUE(backend->withState([&](devbackend::State& s) { return s.userById(id) == nullptr; }));
}

TEST_F(AccountRemovalTest, UsernameAccountIsDeletedInOneStep) {
    signedIn("firstuser1", "");
    // Both steps of the e-mail walk refuse a username account with the same text and send nothing,
    // which is why the count below is still 0.
    const base::Json refused = finish(removal->requestAccountDeletionCode("secret-1"));
    EXPECT_EQ(refused,
              (base::Json{{"success", false}, {"message", app::AccountRemoval::kUsernameOneStepText}}));
    EXPECT_EQ(requestsTo("POST /auth/delete"), 0u);
    EXPECT_FALSE(finish(removal->deleteAccountWithCode("secret-1", "123456")));
    EXPECT_EQ(lastError(), app::AccountRemoval::kUsernameOneStepText);

    EXPECT_FALSE(finish(removal->deleteUsernameAccount("wrong-pass")));
    EXPECT_EQ(lastError(), "Invalid account or password");
    EXPECT_TRUE(api->hasSession());

    EXPECT_TRUE(finish(removal->deleteUsernameAccount("secret-1")));
    const auto sent = backend->requestsTo("POST /auth/delete");
    // Only the two deleteUsernameAccount() calls reached the backend: index 0 is the wrong
    // password, index 1 the accepted one.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(keysOf(sent[1].body),
              (std::vector<std::string>{"username", "password", "name", "serial", "system"}));
    expectNoSession();
    EXPECT_EQ(requestsTo("DELETE /device/{serial}"), 0u);
}

// A guest has neither an address nor a username, so both ways of deletion stop before a request is
// sent, and the password "x" never reaches the backend.
TEST_F(AccountRemovalTest, AnAccountWithoutAddressOrNameIsRefusedLocally) {
    ASSERT_TRUE(finish(session->createGuestAccount()));
    const base::Json refused = finish(removal->requestAccountDeletionCode("x"));
    EXPECT_EQ(refused, (base::Json{{"success", false}, {"message", "User email not found"}}));
    EXPECT_FALSE(finish(removal->deleteUsernameAccount("x")));
    EXPECT_EQ(lastError(), "Username not found");
    EXPECT_EQ(requestsTo("POST /auth/delete"), 0u);
}

}  // namespace
}  // namespace accountops
