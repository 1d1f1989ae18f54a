/*
 * Sends the two requests of a password reset and turns their outcome, a thrown error included,
 * into an answer map. The second request runs under an AuthFlowScope. When its answer carries a
 * token, holdResetToken puts that token into memory, the request core and storage before the
 * profile is asked for, and enterSession then completes the session. The service is held by a
 * QPointer and tested again after a wait, because it can be destroyed while a request is out; the
 * reset itself still reports success then.
 */
#include "app/api/session/password_reset.h"

#include <algorithm>
#include <cctype>

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/session/session_store.h"
#include "app/api/session/sign_in.h"
#include "app/foundation/errors.h"

namespace app {

namespace {

constexpr const char* kResetCodeFailedText = "Failed to send verification code";
constexpr const char* kResetFailedText = "Password reset failed";

// Accepts non-text values too: {"id": 42} gives "42". A missing or null key gives "", which the
// reset reads as not sent.
std::string textOf(const base::Json& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// The reset's token is the session's at once, with the device of the answer; a
// record held from before belongs to another token and goes.
QCoro::Task<void> holdResetToken(QPointer<ApiService> service, std::string token,
                                 std::optional<std::string> deviceId) {
    // The caller has tested the service, and nothing suspends before the removal below. The token
    // is set before applySessionToken, which hands over whatever token is held.
    service->setSessionToken(token);
    service->applySessionToken();
    // The stored record has to be removed by hand: saveSession skips a part that is not held, so
    // the old "current_user" would stay beside the new token and be restored with it at the next
    // launch.
    if (service->currentUser()) {
        service->setCurrentUser(std::nullopt);
        co_await removeSessionKey(service, "current_user");
        if (!service) co_return;
    }
    // Without an id in the answer the held device id stays and is saved again with the token.
    if (deviceId) service->setCurrentDeviceId(std::move(deviceId));
    co_await saveSession(service);
}

}  // namespace

// `word` must be given in lower case, as only the message is lowered. The unsigned char parameter
// matters: std::tolower is undefined for negative values, which bytes above 127 can have as plain
// char.
bool messageMentions(const std::string& message, std::string_view word) {
    std::string lower = message;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

QCoro::Task<base::Json> sendPasswordResetCode(std::string email, std::string password,
                                              base::Json deviceInfo) {
    std::string failure;
    try {
        const ApiResponse<base::Json> answer =
            co_await AuthApi(RootClient::instance())
                .postResetCodeRequest(deviceInfo, std::move(email), std::move(password));
        // A 401 "Verification required" becomes code 0 with the flag set, while a 401 about
        // anything else keeps its code and message.
        if (answer.code == 401 && messageMentions(answer.message, "verification")) {
            base::Json data = base::Json::object();
            data["verification_required"] = true;
            co_return answerMap(0, "Verification code sent to your email", std::move(data));
        }
        co_return answerMap(answer.code, answer.message.empty() ? kResetCodeFailedText : answer.message);
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return answerMap(500, std::string(kResetCodeFailedText) + ": " + failure);
}

QCoro::Task<base::Json> resetPasswordWithCode(QPointer<ApiService> service, std::string email,
                                              std::string password, std::string code, base::Json deviceInfo) {
    // Lives in the coroutine frame, so the flow stays raised across each wait below and ends on
    // every way out.
    AuthFlowScope flow(service);
    std::string failure;
    try {
        const ApiResponse<base::Json> answer =
            co_await AuthApi(RootClient::instance())
                .postPasswordReset(deviceInfo, std::move(email), std::move(password), std::move(code));
        if (answer.code != 0 || !answer.data || !answer.data->is_object())
            co_return answerMap(answer.code, answer.message.empty() ? kResetFailedText : answer.message);

        const base::Json data = *answer.data;
        const std::string token = textOf(data, "token");
        // A reset without a token is still a success and leaves the session as it was.
        if (!token.empty()) {
            const std::string id = textOf(data, "id");
            std::optional<std::string> deviceId = id.empty() ? std::nullopt : std::optional(id);
            if (service) co_await holdResetToken(service, token, deviceId);
            // A failed or raising profile call leaves the token and the device held
            // without a user record; the password is reset either way.
            std::optional<User> user;
            // The inner handler keeps a failed profile call from the outer one, which would answer
            // 500 for a password that has already been changed.
            try {
                const ApiResponse<User> profile = co_await fetchProfileWithToken(token, false);
                if (profile.code == 0 && profile.data) user = *profile.data;
            } catch (const std::exception&) {
            }
            if (service && user) co_await enterSession(service, token, std::move(*user), std::move(deviceId));
        }
        // Hands on the backend's own data, not the map that enterSession builds.
        co_return answerMap(0, "Password reset successful", data);
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return answerMap(500, "Password reset error: " + failure);
}

}  // namespace app
