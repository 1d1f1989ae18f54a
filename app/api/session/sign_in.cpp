/*
 * Turns credentials, or the device alone, into a session with two requests. loginWithPassword and
 * registerGuest each obtain a token, try it with a profile call that carries it explicitly, and
 * only then let enterSession change memory, request core and storage and publish the user. The
 * sign-in raises the service's auth-flow depth through AuthFlowScope; the guest registration reads
 * that depth and the held token, and gives way to a session that exists or is on its way. Both
 * test the service again after a wait, since it can be destroyed meanwhile.
 */
#include "app/api/session/sign_in.h"

#include "app/api/endpoints/endpoint_support.h"
#include "app/api/service/answer_rules.h"
#include "app/api/session/session_store.h"
#include "app/foundation/errors.h"
#include "base/log.h"

namespace app {

namespace {

// Cuts spaces, tabs, CR and LF at both ends and leaves inner ones: in " a b " first is 1 and last
// is 3, so 3 characters, "a b", remain. Text of nothing else gives "".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A part that is not held appears as null, so both keys are present in the answer.
base::Json heldSessionData(const ApiService& service) {
    base::Json data = base::Json::object();
    data["token"] = service.sessionToken() ? base::Json(*service.sessionToken()) : base::Json(nullptr);
    data["user"] = service.currentUser().value_or(base::Json(nullptr));
    return data;
}

// Code 0 although nobody was registered: the caller receives the session that is held, and
// "guarded" tells this from a new account. While a flow runs with no token held, "token" is null.
base::Json guardedAnswer(const ApiService& service, const std::string& message) {
    base::Json answer = answerMap(0, message, heldSessionData(service));
    answer["guarded"] = true;
    return answer;
}

// A running flow counts like a held token, because it may be about to enter a session of its own.
bool sessionBusy(const ApiService& service) {
    return service.sessionToken().has_value() || service.authFlowDepth() > 0;
}

// A code-0 answer that carries no token is no sign-in.
bool hasToken(const ApiResponse<AuthResult>& answer) {
    return answer.code == 0 && answer.data && !answer.data->token.empty();
}

base::Json refusedAnswer(const ApiResponse<AuthResult>& answer, const char* fallback) {
    // Code 0 arrives here only when the token is missing. Passing it on would read as success, so
    // it becomes 500; a 403 without a message stays 403 and takes the fallback text.
    if (answer.code == 0) return answerMap(500, fallback);
    return answerMap(answer.code, answer.message.empty() ? fallback : answer.message);
}

// The profile of a token just handed out; a call that throws is a failed answer
// (logged with `failureLog` when one is given).
QCoro::Task<ApiResponse<User>> profileOfNewToken(std::string token, const char* failureLog) {
    std::string failure;
    try {
        co_return co_await fetchProfileWithToken(std::move(token), false);
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    if (failureLog) base::logWarning("ApiService", failureLog + failure);
    // The 500 makes a thrown call fail the callers' code test just as a refusal does.
    co_return ApiResponse<User>{500, failure, std::nullopt};
}

}  // namespace

AuthFlowScope::AuthFlowScope(QPointer<ApiService> service) : service_(std::move(service)) {
    // The depth is a count and not a flag: when one of two overlapping flows ends, the other still
    // holds the guest registration back.
    if (service_) service_->enterAuthFlow();
}

AuthFlowScope::~AuthFlowScope() {
    // The service may be gone by now, and a depth already at 0 is not lowered further.
    if (service_ && service_->authFlowDepth() > 0) service_->leaveAuthFlow();
}

QCoro::Task<ApiResponse<User>> fetchProfileWithToken(std::string token, bool fast) {
    RootClient& client = RootClient::instance();
    RequestOptions options = routeOptions(kPublic, kRepeatable);
    options.fast = fast;
    // Set by hand because during a sign-in the request core does not have this token yet; it gets
    // it in enterSession, after this call has succeeded.
    options.extraHeaders = {{"Authorization", "Bearer " + token}};
    // A private entry: the call neither waits for nor takes the start-up
    // window's shared answer of POST /user, which belongs to the held token.
    options.sharedEntry = client.initSharedRequest("POST /user", token);
    co_return co_await client.sendRequest<User>("/user", &User::fromJson, "POST", std::move(options));
}

QCoro::Task<base::Json> enterSession(QPointer<ApiService> service, std::string token, User user,
                                     std::optional<std::string> knownDeviceId) {
    // Built before the service is tested, so the caller gets the token and the user even when the
    // service is gone.
    base::Json data = base::Json::object();
    data["token"] = token;
    data["user"] = user.toJson();
    if (!service) co_return data;
    // There is no co_await from here to saveSession. One in between would let another operation
    // see the new token with the old user record.
    service->setSessionToken(token);
    service->applySessionToken();
    service->setCurrentUser(data["user"]);
    service->setCurrentDeviceId(user.device ? std::optional<std::string>(user.device->id)
                                            : std::move(knownDeviceId));
    co_await saveSession(service);
    // Published after the save has ended, so listeners are told once the writes have been made.
    // The save may suspend, hence the new test.
    if (service) service->publishUser();
    co_return data;
}

QCoro::Task<base::Json> loginWithPassword(QPointer<ApiService> service, std::string identifier,
                                          std::string password) {
    // Covers the whole coroutine, waits included, so a guest registration that starts meanwhile
    // answers "guarded".
    AuthFlowScope flow(service);
    std::string failure;
    try {
        if (!service) throw StateError("ApiService disposed");
        const std::string id = trimmed(identifier);
        std::optional<std::string> email, username;
        // " a@b " is sent as the e-mail address "a@b" and "ann" as the user name; the other field
        // stays unset.
        if (id.find('@') != std::string::npos) {
            email = id;
        } else {
            username = id;
        }
        const base::Json device = service->authDeviceInfo().value_or(base::Json::object());
        const ApiResponse<AuthResult> login =
            co_await AuthApi(RootClient::instance()).postLogin(device, email, password, username);
        if (!service) throw StateError("ApiService disposed");
        if (!hasToken(login)) co_return refusedAnswer(login, "Login failed");

        const std::string token = login.data->token;
        const ApiResponse<User> profile = co_await profileOfNewToken(token, nullptr);
        if (!service) throw StateError("ApiService disposed");
        // Leaving here drops the new token, and the previous session is untouched.
        if (profile.code != 0 || !profile.data)
            co_return answerMap(500, "Failed to retrieve user profile after login");

        base::Json data = co_await enterSession(service, token, *profile.data);
        if (!service) throw StateError("ApiService disposed");
        co_return answerMap(0, "Login successful", std::move(data));
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return answerMap(500, "Login error: " + failure);
}

// Takes no AuthFlowScope: sessionBusy would count this call's own depth, and the registration
// would stand down for itself.
QCoro::Task<base::Json> registerGuest(QPointer<ApiService> service) {
    std::string failure;
    try {
        if (!service) throw StateError("ApiService disposed");
        // Tested before the request, so no guest account is created while a session is there.
        if (sessionBusy(*service))
            co_return guardedAnswer(*service, "Session already exists or is being established");
        const base::Json device = service->authDeviceInfo().value_or(base::Json::object());
        const ApiResponse<AuthResult> registered =
            co_await AuthApi(RootClient::instance()).postGuestRegistration(device);
        if (!service) throw StateError("ApiService disposed");
        // Comes before the answer is looked at: a session set up meanwhile wins over a new guest
        // token and over a refusal alike.
        if (sessionBusy(*service))
            co_return guardedAnswer(*service, "Session established during guest registration");
        if (!hasToken(registered)) co_return refusedAnswer(registered, "Guest registration failed");

        const std::string token = registered.data->token;
        const ApiResponse<User> profile = co_await profileOfNewToken(
            token, "[ApiService] Failed to get profile after guest registration: ");
        if (!service) throw StateError("ApiService disposed");
        // The token is not the session's until the profile succeeds, so a session
        // set up meanwhile shows as a held token or a running flow.
        if (sessionBusy(*service))
            co_return guardedAnswer(*service, "Session replaced during guest bootstrap");
        if (profile.code != 0 || !profile.data)
            co_return answerMap(500, "Failed to retrieve user profile after guest registration");

        // Nothing suspends between the last sessionBusy test and the setters in enterSession; a
        // wait added here would let a sign-in slip in and be overwritten by the guest.
        base::Json data = co_await enterSession(service, token, *profile.data);
        if (!service) throw StateError("ApiService disposed");
        base::logInfo("ApiService", "[ApiService] Guest account created successfully");
        co_return answerMap(0, "Guest account created", std::move(data));
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    base::logWarning("ApiService", "[ApiService] Guest registration error: " + failure);
    co_return answerMap(500, "Guest registration error: " + failure);
}

}  // namespace app
