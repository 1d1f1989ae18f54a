/*
 * Checks the held session against the backend and loads the membership and bonus data that belong
 * to it. Both entry points first load the stored session and apply its token, then send their
 * requests and record the results on the shared ApiService. That service can disappear during an
 * await, so its QPointer is tested again before it is next used. Outcomes, including exceptions
 * from the requests, are turned into answer maps with a code, so callers branch on the code and
 * the data.
 */
#include "app/api/session/auth_check.h"

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/endpoints/vpn_endpoints.h"
#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/session/session_store.h"
#include "app/foundation/errors.h"
#include "base/timers.h"

namespace app {

namespace {

using namespace std::chrono_literals;

// "user" and "cached" appear only when given. A JSON null is still a given user, so callers that
// pass one get "user": null and not a missing key.
base::Json authData(bool authenticated, std::optional<base::Json> user = std::nullopt, bool cached = false) {
    base::Json data = base::Json::object();
    data["authenticated"] = authenticated;
    if (user) data["user"] = *user;
    if (cached) data["cached"] = true;
    return data;
}

base::Json notAuthenticated() { return answerMap(0, "Not authenticated", authData(false)); }

// Describes the session as it is now, not the one the check began with; the profile answer is
// dropped because it belongs to the earlier token.
base::Json sessionChanged(const ApiService& service) {
    const bool signedIn = service.currentUser().has_value() && service.sessionToken().has_value();
    return answerMap(0, "Session changed during auth check",
                     authData(signedIn, service.currentUser().value_or(base::Json(nullptr))));
}

// The stored "current_user" when it decodes to a map; a damaged one is removed.
QCoro::Task<std::optional<base::Json>> storedUser(QPointer<ApiService> service) {
    if (!service || !service->storage()) co_return std::nullopt;
    const std::optional<std::string> text = readSessionKey(*service, "current_user");
    if (!text) co_return std::nullopt;
    auto parsed = base::parseJson(*text);
    // Valid JSON that is not an object, such as [1], is treated as damaged too and falls through
    // to the removal.
    if (parsed.ok() && parsed->is_object()) co_return std::move(parsed).value();
    co_await removeSessionKey(service, "current_user");
    co_return std::nullopt;
}

// Compares the records by value, and both must be set. Once the current user differs from what was
// restored, the cached answer no longer applies.
bool restoredRecordIsCurrent(const ApiService& service) {
    return service.restoredUser() && service.currentUser() &&
           *service.restoredUser() == *service.currentUser();
}

base::Json cachedAuthentication(const base::Json& user) {
    return answerMap(0, "Using cached authentication", authData(true, user, true));
}

base::Json cachedAuthData(const ApiService& service) {
    base::Json data = base::Json::object();
    data["membership"] = service.cachedMembershipAnswer().value_or(base::Json(nullptr));
    data["bonusStatus"] = service.bonusStatus().value_or(base::Json(nullptr));
    return data;
}

}  // namespace

QCoro::Task<base::Json> checkAuth(QPointer<ApiService> service) {
    if (!service) co_return notAuthenticated();
    // While a sign-in flow runs, nothing is loaded or sent: the answer comes from memory alone, so
    // the check cannot interfere with the token that flow is about to set.
    if (service->authFlowDepth() > 0) {
        const bool signedIn = service->currentUser().has_value() && service->sessionToken().has_value();
        co_return answerMap(0, "Auth flow in progress",
                            authData(signedIn, service->currentUser().value_or(base::Json(nullptr))));
    }
    co_await loadSession(service);
    if (!service) co_return notAuthenticated();
    service->applySessionToken();
    // A copy, to be compared with the service's token once the request is back.
    const std::optional<std::string> sent = service->sessionToken();

    // Without a token no request is made. A stored user record still becomes the current user and
    // is published, but the answer says authenticated false.
    if (!sent) {
        std::optional<base::Json> unsignedUser = co_await storedUser(service);
        if (!service) co_return notAuthenticated();
        if (unsignedUser) {
            service->setCurrentUser(*unsignedUser);
            service->publishUser();
            co_return answerMap(0, "User data cached but not authenticated", authData(false, *unsignedUser));
        }
        co_return notAuthenticated();
    }

    // The outcome is kept outside the try block because co_await is not allowed in a catch
    // handler. `thrown` separates the 500 made up here from a real answer with that code.
    ApiResponse<User> profile;
    bool thrown = false;
    try {
        profile = co_await UserApi(RootClient::instance()).fetchUserProfile(true);
    } catch (const std::exception& error) {
        thrown = true;
        profile = ApiResponse<User>{500, errorTextForm(error), std::nullopt};
    }
    if (!service) co_return notAuthenticated();
    // Example: the check sends token A, and a sign-in puts token B in place meanwhile. A 401 for A
    // must then not wipe B's session, so this test comes before the profile is looked at.
    if (service->sessionToken() != sent || service->authFlowDepth() > 0) co_return sessionChanged(*service);

    // A code 0 without data does not count as valid; it goes on to the cached answers below.
    if (!thrown && profile.code == 0 && profile.data) {
        service->setCurrentUser(profile.data->toJson());
        co_await saveSession(service);
        if (!service) co_return notAuthenticated();
        service->publishUser();
        co_return answerMap(0, "Authentication valid", authData(true, *service->currentUser()));
    }

    if (!thrown && profile.isUnauthorized()) {
        // The token is dead: the session goes, in memory and in storage.
        service->setSessionToken(std::nullopt);
        service->setCurrentUser(std::nullopt);
        service->setRestoredUser(std::nullopt);
        service->setRestoredAtLaunch(false);
        service->applySessionToken();
        co_await removeSessionKey(service, "auth_token");
        co_await removeSessionKey(service, "current_user");
        if (!service) co_return answerMap(401, "Authentication expired or invalid", authData(false));
        service->publishUser();
        co_return answerMap(401, "Authentication expired or invalid", authData(false));
    }

    // The backend could not say: a restored session stays as it is.
    if (restoredRecordIsCurrent(*service)) co_return cachedAuthentication(*service->currentUser());
    // Storage is consulted only when the call threw. An ordinary error answer, say code 500,
    // without a matching restored record ends in "Not authenticated", yet the token and the record
    // are kept.
    if (thrown) {
        std::optional<base::Json> storedRecord = co_await storedUser(service);
        if (!service) co_return notAuthenticated();
        if (storedRecord) {
            service->setCurrentUser(*storedRecord);
            service->publishUser();
            co_return cachedAuthentication(*storedRecord);
        }
    }
    co_return notAuthenticated();
}

QCoro::Task<base::Json> loadAuthData(QPointer<ApiService> service, bool fast) {
    if (!service) co_return answerMap(500, "Failed to load authenticated data: ApiService disposed");
    // The waiter does not learn how the other load ended: it answers code 0 in either case and
    // must read the service for the data.
    if (service->authDataLoading()) {
        while (service && service->authDataLoading()) co_await base::Timers::instance().sleep(50ms);
        base::Json waited = base::Json::object();
        waited["code"] = 0;
        waited["message"] = "Already loading";
        co_return waited;
    }
    auto shortAnswer = [](std::int64_t code, const char* message) {
        base::Json answer = base::Json::object();
        answer["code"] = code;
        answer["message"] = message;
        return answer;
    };
    if (service->authDataLoaded() && service->isAuthDataFresh())
        co_return shortAnswer(0, "Using cached auth data");
    co_await loadSession(service);
    if (!service) co_return answerMap(500, "Failed to load authenticated data: ApiService disposed");
    service->applySessionToken();
    if (!service->sessionToken()) co_return shortAnswer(401, "Not authenticated");

    // From here on, an exit with the service still alive has to lower this flag again, or waiting
    // callers would poll without end. Keep that in mind when adding a return.
    service->setAuthDataLoading(true);
    std::string failure;
    try {
        RootClient& client = RootClient::instance();
        // QCoro tasks start when they are created, so both requests are under way before the first
        // await.
        QCoro::Task<ApiResponse<Membership>> memberCall = MemberApi(client).fetchMember(fast);
        QCoro::Task<ApiResponse<std::vector<Bonus>>> bonusCall = BonusApi(client).fetchUserBonuses(fast);
        const ApiResponse<Membership> member = co_await std::move(memberCall);
        const ApiResponse<std::vector<Bonus>> bonus = co_await std::move(bonusCall);
        if (!service) throw StateError("ApiService disposed");

        // A rate limit on either request answers 429 with what is cached and stores neither
        // result. With nothing cached, the normal path below is taken.
        const bool anyCache = service->cachedMembershipAnswer() || service->bonusStatus();
        if ((member.isRateLimited() || bonus.isRateLimited()) && anyCache) {
            service->setAuthDataLoading(false);
            co_return answerMap(429, kRateLimitedText, cachedAuthData(*service));
        }
        // The two parts are stored independently. With member code 0 and bonus code 500, the
        // membership is replaced, the old bonus status stays, and the load is not marked as
        // fetched.
        if (member.code == 0) {
            service->setCachedMembershipAnswer(answerMap(
                0, member.message, member.data ? membershipToJson(*member.data) : base::Json(nullptr)));
        }
        if (bonus.code == 0) {
            base::Json list = base::Json::array();
            if (bonus.data)
                for (const Bonus& b : *bonus.data) list.push_back(b.toJson());
            base::Json status = answerMap(0, bonus.message, base::Json{{"bonuses", std::move(list)}});
            service->setBonusStatus(status);
            co_await writeSessionKey(service, "user_bonus_status", base::dumpJson(status));
            if (!service) throw StateError("ApiService disposed");
            service->setBonusStatusAtMs(base::Timers::instance().wallMs());
        }
        if (member.code == 0 && bonus.code == 0) {
            service->setAuthDataLoaded(true);
            service->markAuthDataFetched();
        }
        service->setAuthDataLoading(false);
        co_return shortAnswer(0, "Authenticated data loaded");
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    // StateError from the checks above also ends up here, so a vanished service and a failed
    // request share one way out.
    if (!service) co_return answerMap(500, "Failed to load authenticated data: " + failure);
    service->setAuthDataLoading(false);
    // With either part cached the code is still 500, but the old data comes along for the caller
    // to show.
    if (!service->cachedMembershipAnswer() && !service->bonusStatus())
        co_return answerMap(500, "Failed to load authenticated data: " + failure);
    co_return answerMap(500, "Failed to load authenticated data: " + failure + ". Using cached data.",
                        cachedAuthData(*service));
}

}  // namespace app
