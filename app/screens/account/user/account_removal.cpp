/*
 * Ends a session or deletes an account, first on the backend and then locally. Free coroutines
 * send the requests through ApiService and reduce the outcome to an answer map, while
 * AccountRemoval runs them under the provider's busy flag and turns a refusal into its error text.
 * A deletion passes from the public method through runDeletion and runBusy to the request, back
 * through endDeletion, which logs out locally, and then finishDeletion, which resets the provider.
 * The service and the provider are held as QPointer, because either can be destroyed while a
 * request is waiting.
 */
#include "app/screens/account/user/account_removal.h"

#include <cctype>

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/endpoints/path_segment.h"
#include "app/api/guarded.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/api_service.h"
#include "app/api/session/local_logout.h"
#include "app/api/session/session_store.h"
#include "app/foundation/platform_info.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kAccountRemovalTag = "ApiService";

std::string removalLowerCase(std::string text) {
    // tolower is undefined for negative values other than EOF, so a byte of 0x80 or more, as in
    // UTF-8 text, is made unsigned first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

base::Json verificationData() {
    base::Json data = base::Json::object();
    data["verification_required"] = true;
    return data;
}

// A deletion's answer: a refusal as it came; a deletion ends with a local
// logout, never a device removal.
QCoro::Task<base::Json> endDeletion(QPointer<ApiService> service, ApiResponse<base::Json> answer) {
    // A refusal returns before the logout, so the session stays usable for another try.
    if (answer.code != 0)
        co_return answerMap(answer.code, answer.message.empty() ? "Account deletion failed" : answer.message);
    // The service may have died during the request; logoutSession then returns at once. Its answer
    // is ignored, because the account is already gone on the backend.
    co_await logoutSession(service, true);
    co_return answerMap(0, "Account deleted successfully", answer.data.value_or(base::Json(nullptr)));
}

}  // namespace

QCoro::Task<base::Json> logoutSession(QPointer<ApiService> service, bool localOnly) {
    // With no service left there is no session to clear, so this counts as a finished logout.
    if (!service) co_return answerMap(0, "Logout successful");
    std::string message = "Logout successful";
    std::string serial;
    if (service->authDeviceInfo() && service->authDeviceInfo()->is_object()) {
        const auto it = service->authDeviceInfo()->find("serial");
        if (it != service->authDeviceInfo()->end() && it->is_string()) serial = it->get<std::string>();
    }
    // A serial that cannot be one path segment names no record to remove: the logout goes on.
    if (!localOnly && pathSegment(serial) && service->sessionToken()) {
        service->applySessionToken();
        DeviceApi devices(service->rootClient());
        const ApiResponse<NoData> removed = co_await devices.deleteDevice(serial);
        // The service can be destroyed during the request, and the clearing below needs it.
        if (!service) co_return answerMap(0, "Logout successful");
        // Anything but an expired token keeps the session: the device is still bound.
        if (removed.code != 0 && removed.code != 401) co_return answerMap(removed.code, removed.message);
        // A 401 does not stop the logout, but its text is passed on: 401 with "Token expired" ends
        // as code 0 with "Token expired".
        if (removed.code == 401) message = removed.message;
    }
    // Clearing comes last, since the device removal above still needs the session token and a
    // refused removal must leave the session whole.
    co_await clearLocalSession(service);
    co_return answerMap(0, message);
}

// Uses the same request as deleteAccountByUsername, but fills the e-mail slot and leaves the
// username empty. Here a success means that a code is on its way, not that the account is gone.
QCoro::Task<base::Json> sendAccountDeletionCode(QPointer<ApiService> service, base::Json deviceInfo,
                                                std::string email, std::string password) {
    if (!service) co_return answerMap(500, "Failed to send verification code: the session is gone");
    AuthApi auth(service->rootClient());
    const ApiResponse<base::Json> answer =
        co_await auth.postDeletionRequest(deviceInfo, std::move(password), std::move(email), std::nullopt);
    // The backend can ask for the code with a 401, so the message decides: "Verification required"
    // becomes code 0, while "Wrong password" stays a 401 refusal.
    if (answer.code == 401 && removalLowerCase(answer.message).find("verification") != std::string::npos)
        co_return answerMap(0, "Verification code sent to your email", verificationData());
    if (answer.code != 0)
        co_return answerMap(answer.code,
                            answer.message.empty() ? "Failed to send verification code" : answer.message);
    co_return answerMap(0, answer.message.empty() ? "Verification code sent" : answer.message,
                        verificationData());
}

QCoro::Task<base::Json> deleteAccountByCode(QPointer<ApiService> service, base::Json deviceInfo,
                                            std::string email, std::string password, std::string code) {
    if (!service) co_return answerMap(500, "Account deletion error: the session is gone");
    AuthApi auth(service->rootClient());
    // The confirm call takes the e-mail before the password, the deletion request takes them the
    // other way round. Both are strings, so a swap would still compile.
    ApiResponse<base::Json> answer =
        co_await auth.postDeletionConfirm(deviceInfo, std::move(email), std::move(password), std::move(code));
    base::Json ended = co_await endDeletion(service, std::move(answer));
    co_return ended;
}

// One request is enough here: code 0 already means that the account is deleted, and a 401 is a
// plain refusal whatever its message says.
QCoro::Task<base::Json> deleteAccountByUsername(QPointer<ApiService> service, base::Json deviceInfo,
                                                std::string username, std::string password) {
    if (!service) co_return answerMap(500, "Account deletion error: the session is gone");
    AuthApi auth(service->rootClient());
    ApiResponse<base::Json> answer =
        co_await auth.postDeletionRequest(deviceInfo, std::move(password), std::nullopt, std::move(username));
    base::Json ended = co_await endDeletion(service, std::move(answer));
    co_return ended;
}

AccountRemoval::AccountRemoval(ApiService* service, ApiProvider* api, QObject* parent)
    : QObject(parent), service_(service), api_(api) {}

// The hook captures the guarded service pointer and not this object, so it still works after the
// AccountRemoval is destroyed.
ApiProvider::LogoutSession AccountRemoval::logoutSessionHook() const {
    return [service = service_](bool localOnly) { return logoutSession(service, localOnly); };
}

// Prefers the stored device info, the same record from which logoutSession reads the serial, and
// collects it afresh only when none is stored as an object.
base::Json AccountRemoval::deviceInfo() const {
    if (service_ && service_->authDeviceInfo() && service_->authDeviceInfo()->is_object())
        return *service_->authDeviceInfo();
    return deviceInfoJson(collectDeviceInfo());
}

void AccountRemoval::fail(const std::string& text) {
    if (api_) api_->setLastError(text);
}

// Refusals found before the request appear only in the returned map; failures after it are also
// set as the provider's error text.
QCoro::Task<base::Json> AccountRemoval::requestAccountDeletionCode(std::string password) {
    QPointer<AccountRemoval> self(this);
    base::Json refused = base::Json::object();
    refused["success"] = false;
    if (!api_) {
        refused["message"] = "Service unavailable";
        co_return refused;
    }
    if (api_->hasUsername()) {
        refused["message"] = kUsernameOneStepText;
        co_return refused;
    }
    const std::optional<std::string> email = api_->emailOf();
    if (!email || email->empty()) {
        refused["message"] = "User email not found";
        co_return refused;
    }
    QPointer<ApiService> service = service_;
    base::Json info = deviceInfo();
    // The lambda only calls a coroutine whose parameters are taken by value, so the running task
    // owns its copies and depends neither on the lambda nor on this object.
    std::function<QCoro::Task<base::Json>()> action = [service, info, mail = *email, password]() {
        return sendAccountDeletionCode(service, info, mail, password);
    };
    const CallResult<base::Json> result = co_await runBusy(std::move(action));
    // Without the provider no error text can be set or read back, so the answer is a bare success:
    // false.
    if (!self || !api_) co_return refused;
    // success tells whether the call itself went through; a refusal by the backend is a successful
    // call whose answer has a code other than 0.
    if (!result.success) {
        fail(result.error.value_or("Failed to send verification code"));
        // Read back from the provider, so that the answer and the provider's error text agree.
        refused["message"] = *api_->lastError();
        co_return refused;
    }
    const base::Json& answer = *result.value;
    if (answerCode(answer) == 0) {
        base::Json sent = base::Json::object();
        sent["success"] = true;
        sent["message"] = answerMessage(answer);
        co_return sent;
    }
    const std::string message = answerMessage(answer);
    fail(message.empty() ? "Failed to send verification code" : message);
    refused["message"] = *api_->lastError();
    co_return refused;
}

QCoro::Task<CallResult<base::Json>> AccountRemoval::runBusy(std::function<QCoro::Task<base::Json>()> action) {
    QPointer<ApiProvider> api = api_;
    // The callback keeps its own guarded pointer instead of this, so lowering the flag does not
    // depend on this object still existing.
    std::function<void(bool)> busy = [api](bool flag) {
        if (api) api->setLoadingFlag(flag);
    };
    QPointer<QObject> context(this);
    CallResult<base::Json> result =
        co_await runWithBusyFlag<base::Json>(std::move(action), std::move(context), std::move(busy));
    co_return result;
}

QCoro::Task<bool> AccountRemoval::runDeletion(std::function<QCoro::Task<base::Json>()> action) {
    QPointer<AccountRemoval> self(this);
    const CallResult<base::Json> result = co_await runBusy(std::move(action));
    // False here does not prove that the account still exists: the request may have succeeded
    // while the screen or the provider went away.
    if (!self || !api_) co_return false;
    if (!result.success) {
        fail(result.error.value_or("Account deletion failed"));
        co_return false;
    }
    base::Json answer = *result.value;
    const bool deleted = co_await finishDeletion(std::move(answer));
    co_return deleted;
}

// By now endDeletion has already logged out locally, so a code of 0 leaves only the provider's own
// state to reset. An empty refusal message gets a fixed text.
QCoro::Task<bool> AccountRemoval::finishDeletion(base::Json answer) {
    if (!api_) co_return false;
    if (answerCode(answer) == 0) {
        api_->resetAfterSignOut();
        co_return true;
    }
    const std::string message = answerMessage(answer);
    fail(message.empty() ? "Account deletion failed" : message);
    co_return false;
}

// For e-mail accounts only. Unlike requestAccountDeletionCode, the result has no room for a
// reason, so the early refusals go into the provider's error text too.
QCoro::Task<bool> AccountRemoval::deleteAccountWithCode(std::string password, std::string code) {
    if (!api_) co_return false;
    if (api_->hasUsername()) {
        fail(kUsernameOneStepText);
        co_return false;
    }
    const std::optional<std::string> email = api_->emailOf();
    if (!email || email->empty()) {
        fail("User email not found");
        co_return false;
    }
    QPointer<ApiService> service = service_;
    base::Json info = deviceInfo();
    std::function<QCoro::Task<base::Json>()> action = [service, info, mail = *email, password, code]() {
        return deleteAccountByCode(service, info, mail, password, code);
    };
    const bool deleted = co_await runDeletion(std::move(action));
    co_return deleted;
}

// Needs no mailed code; an account without a username is refused before anything is sent.
QCoro::Task<bool> AccountRemoval::deleteUsernameAccount(std::string password) {
    if (!api_) co_return false;
    const std::optional<std::string> username = api_->usernameOf();
    if (!username || username->empty()) {
        fail("Username not found");
        co_return false;
    }
    QPointer<ApiService> service = service_;
    base::Json info = deviceInfo();
    std::function<QCoro::Task<base::Json>()> action = [service, info, name = *username, password]() {
        return deleteAccountByUsername(service, info, name, password);
    };
    const bool deleted = co_await runDeletion(std::move(action));
    co_return deleted;
}

}  // namespace app
