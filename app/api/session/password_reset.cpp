#include "app/api/session/password_reset.h"

#include <algorithm>
#include <cctype>

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/session/sign_in.h"
#include "app/foundation/errors.h"

namespace app {

namespace {

constexpr const char* kResetCodeFailedText = "Failed to send verification code";
constexpr const char* kResetFailedText = "Password reset failed";

std::string textOf(const base::Json& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

}  // namespace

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
        if (!token.empty()) {
            // A failed or raising profile call leaves the session that was there;
            // the password is reset either way.
            std::optional<User> user;
            try {
                const ApiResponse<User> profile = co_await fetchProfileWithToken(token, false);
                if (profile.code == 0 && profile.data) user = *profile.data;
            } catch (const std::exception&) {
            }
            if (service && user) co_await enterSession(service, token, std::move(*user));
        }
        co_return answerMap(0, "Password reset successful", data);
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return answerMap(500, "Password reset error: " + failure);
}

}  // namespace app
