/*
 * Creates an account with one registration request and, when the answer brings a token, enters the
 * session by the same path as a sign-in. A form without a code may be answered with a demand for
 * verification, which is reported as code 0 without a session; a call with the code can then
 * complete the registration. The session stays unchanged until the profile call has succeeded,
 * because enterSession is the one step here that alters it.
 */
#include "app/api/session/sign_up.h"

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/service/answer_rules.h"
#include "app/api/session/password_reset.h"
#include "app/api/session/sign_in.h"
#include "app/foundation/errors.h"

namespace app {

namespace {

constexpr const char* kRegistrationFailedText = "Registration failed";

bool given(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

QCoro::Task<base::Json> registerAccount(QPointer<ApiService> service, SignUpForm form,
                                        base::Json deviceInfo) {
    AuthFlowScope flow(service);
    std::string failure;
    try {
        // A user name wins: with both given, the e-mail address is not sent. An empty user name
        // does not count, so the address stays.
        if (given(form.username)) form.email.reset();
        const bool withCode = given(form.code);
        // An empty code or referrer is sent as absent, not as an empty text.
        std::optional<std::string> code = withCode ? form.code : std::nullopt;
        std::optional<std::string> referrer = given(form.referrer) ? form.referrer : std::nullopt;
        AuthApi auth(RootClient::instance());
        const ApiResponse<AuthResult> answer =
            co_await auth.postRegistration(deviceInfo, std::move(form.email), std::move(form.username),
                                           std::move(form.password), std::move(code), std::move(referrer));
        // Must come before the general refusal below. It applies only without a code; a 401 for a
        // form that carried one is a real refusal and keeps its code.
        if (answer.code == 401 && !withCode && messageMentions(answer.message, "verification required"))
            co_return answerMap(0, "Verification code sent");
        if (answer.code != 0)
            co_return answerMap(answer.code,
                                answer.message.empty() ? kRegistrationFailedText : answer.message);
        // Code 0 without a token created no session.
        if (!answer.data || answer.data->token.empty()) co_return answerMap(500, kRegistrationFailedText);

        const std::string token = answer.data->token;
        // Starts as a failure. The flag tells a call that threw, answered with a fixed 500, from a
        // backend refusal, whose own code is passed on: a profile answer of 403 stays 403.
        ApiResponse<User> profile{500, "", std::nullopt};
        bool profileRaised = false;
        try {
            profile = co_await fetchProfileWithToken(token, false);
        } catch (const std::exception&) {
            profileRaised = true;
        }
        if (profileRaised) co_return answerMap(500, "Failed to retrieve user profile after registration");
        if (profile.code != 0)
            co_return answerMap(
                profile.code, profile.message.empty() ? "Failed to retrieve user profile" : profile.message);
        if (!profile.data) co_return answerMap(500, kRegistrationFailedText);
        // enterSession accepts a missing service and still returns its data, so without this test
        // a session that was never entered would be answered as a success.
        if (!service) throw StateError("ApiService disposed");
        base::Json data = co_await enterSession(service, token, *profile.data);
        co_return answerMap(0, "Registration successful", std::move(data));
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    }
    co_return answerMap(500, "Registration error: " + failure);
}

}  // namespace app
