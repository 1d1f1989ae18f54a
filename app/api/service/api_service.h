#pragma once
// The process-wide holder of the session (token, user, device id, device
// information) and of the last good answers of the signed-in areas, and the
// layer every backend use passes through: each operation answers a plain map
// {code, message, data} and never fails. The API start-up sequence lives here
// too (startup_sequence.cpp): one shared run that settles the endpoint,
// prefetches the start-up answers and checks the session once.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/api/api_response.h"
#include "app/api/discovery/endpoint_discovery.h"
#include "app/api/root_client.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/session_storage.h"
#include "app/api/session/session_holder.h"
#include "app/foundation/errors.h"
#include "base/async.h"
#include "base/json.h"

namespace app {

// What one service operation needs besides its call.
struct ServiceOperation {
    bool signedIn = true;
    OperationTexts texts;
    // The operation's last good data, answered when the backend cannot give new data.
    std::optional<base::Json> cached;
    // The data of a failure without a cache, when the area gives one.
    std::optional<base::Json> emptyShape;
    std::string missingTokenText = "Authentication required";
};

// The rewards answers ApiService keeps.
enum class KeptAnswer { affiliate, downline, commissionStats, commissionHistory };

class ApiService : public QObject, public SessionHolder {
    Q_OBJECT
public:
    // The session check of the start-up sequence.
    using AuthCheck = std::function<QCoro::Task<base::Json>()>;

    static ApiService& instance();
    // Tests: forget the process-wide object; the next instance() makes a fresh one.
    static void resetInstance();

    RootClient& rootClient() const { return RootClient::instance(); }

    // ---- SessionHolder ----
    platform::PreferenceStore* sessionStorage() const override;
    void setSessionStorage(std::shared_ptr<platform::PreferenceStore> storage) override;
    const std::optional<std::string>& sessionToken() const override { return sessionToken_; }
    void setSessionToken(std::optional<std::string> token) override { sessionToken_ = std::move(token); }
    const std::optional<std::string>& currentDeviceId() const override { return currentDeviceId_; }
    void setCurrentDeviceId(std::optional<std::string> id) override { currentDeviceId_ = std::move(id); }
    bool hasCurrentUser() const override { return currentUser_.has_value(); }
    void restoreUser(base::Json user) override;
    // RootClient.setBearerToken(sessionToken): a changed token drops the per-user
    // shared answers, so no answer of the previous session reaches the new one.
    void applySessionToken() override;
    void setDeviceList(base::Json devices) override;
    void setBonusStatus(base::Json status) override;

    // None until the entry point opened the preference store.
    SessionStorage* storage() { return storage_ ? &*storage_ : nullptr; }

    // A missing token is read from "auth_token", a missing device id from
    // "current_device_id". Every signed-in operation awaits it first.
    QCoro::Task<void> ensureSessionLoaded();

    // ---- streams: every change of the user, the devices and the orders ----
    void publishUser();
    void publishDevices();
    void publishOrders();
    // Closes the user, order and device streams, in this order.
    void disposeApiService();

    // ---- freshness of the authenticated data ----
    void markAuthDataFetched();
    // Less than 300 s since markAuthDataFetched.
    bool isAuthDataFresh() const;
    void forgetSessionFields();

    // ---- start-up sequence ----
    // Joins the run in progress (also when forced); unforced within 30 s of a run
    // that settled the endpoint, while it still is settled: done at once.
    base::Shared<void> runStartupSequence(bool force = false);
    base::Shared<void> forceStartupSequence() { return runStartupSequence(true); }
    QCoro::Task<void> performStartupSequence();
    QCoro::Task<void> discoverWithProbe(EndpointProbe probe);
    // The bootstrap with the key check against NetworkManager's current (cached)
    // base URL; the URL discovery hands in is not used.
    QCoro::Task<bool> bootstrapProbe(std::string baseUrl);
    // One session check shared by every caller while it runs.
    base::Shared<base::Json> checkAuthOnce();
    QCoro::Task<void> loadRootClientState();
    // The app entry sets the full check; until then a minimal one runs
    // (a profile read that only tells whether the token is accepted).
    void setAuthCheck(AuthCheck check) { authCheck_ = std::move(check); }
    QCoro::Task<base::Json> minimalAuthCheck();
    // hasFailed false and a base URL set.
    static bool isEndpointSettled();

    // ---- operations ----
    // The steps every operation takes, then the answer rules: success -> code 0,
    // the success text and onSuccess's data (onSuccess stores it first); a
    // rate-limited answer with a cache -> 429 and the cache; another code -> that
    // code with the cache marked, or none; a failure -> 500 "Failed to <action>:
    // <text form>" (". Using cached data." with the cache).
    template <typename T>
    using Call = std::function<QCoro::Task<ApiResponse<T>>(RootClient&)>;
    template <typename T>
    using OnSuccess = std::function<base::Json(const std::optional<T>&)>;
    template <typename T>
    QCoro::Task<base::Json> runOperation(ServiceOperation op, Call<T> call, OnSuccess<T> onSuccess);

    // ---- session and area state (the areas' operations read and write it) ----
    // Raised while a sign-in, sign-up or reset-with-code runs (AuthFlowScope).
    int authFlowDepth() const { return authFlowDepth_; }
    void enterAuthFlow() { ++authFlowDepth_; }
    void leaveAuthFlow() {
        if (authFlowDepth_ > 0) --authFlowDepth_;
    }
    const std::optional<base::Json>& authDeviceInfo() const { return authDeviceInfo_; }
    void setAuthDeviceInfo(std::optional<base::Json> info) { authDeviceInfo_ = std::move(info); }
    const std::optional<base::Json>& currentUser() const { return currentUser_; }
    void setCurrentUser(std::optional<base::Json> user) { currentUser_ = std::move(user); }
    const base::Json& deviceList() const { return deviceList_; }
    // setDeviceList without publishing.
    void storeDeviceList(base::Json devices) { deviceList_ = std::move(devices); }
    const base::Json& orderList() const { return orderList_; }
    void setOrderList(base::Json orders) { orderList_ = std::move(orders); }
    // The last good rewards answers, each kept until the session fields are forgotten.
    const std::optional<base::Json>& keptAnswer(KeptAnswer which) const {
        return keptAnswers_[static_cast<std::size_t>(which)];
    }
    void keepAnswer(KeptAnswer which, std::optional<base::Json> answer) {
        keptAnswers_[static_cast<std::size_t>(which)] = std::move(answer);
    }
    const std::optional<base::Json>& cachedMembershipAnswer() const { return cachedMembershipAnswer_; }
    void setCachedMembershipAnswer(std::optional<base::Json> answer) {
        cachedMembershipAnswer_ = std::move(answer);
    }
    const std::optional<base::Json>& bonusStatus() const { return bonusStatus_; }
    void clearBonusStatus() { bonusStatus_.reset(); }
    // Wall clock, ms since the epoch, of the last stored bonus status.
    const std::optional<std::int64_t>& bonusStatusAtMs() const { return bonusStatusAtMs_; }
    void setBonusStatusAtMs(std::optional<std::int64_t> ms) { bonusStatusAtMs_ = ms; }
    bool authDataLoading() const { return authDataLoading_; }
    void setAuthDataLoading(bool loading) { authDataLoading_ = loading; }
    bool authDataLoaded() const { return authDataLoaded_; }
    void setAuthDataLoaded(bool loaded) { authDataLoaded_ = loaded; }
    // Monotonic ms of markAuthDataFetched.
    const std::optional<std::int64_t>& authDataLoadedAtMs() const { return authDataLoadedAtMs_; }
    const std::optional<base::Json>& restoredUser() const { return restoredUser_; }
    void setRestoredUser(std::optional<base::Json> user) { restoredUser_ = std::move(user); }
    bool restoredAtLaunch() const { return restoredAtLaunch_; }
    void setRestoredAtLaunch(bool restored) { restoredAtLaunch_ = restored; }
    // Monotonic ms of the last start-up run that settled the endpoint.
    const std::optional<std::int64_t>& lastStartupAtMs() const { return lastStartupAtMs_; }

signals:
    void userStream(const std::optional<base::Json>& user);
    void devicesStream(const base::Json& devices);
    void ordersStream(const base::Json& orders);

private:
    ApiService() = default;

    std::optional<SessionStorage> storage_;
    std::optional<std::string> sessionToken_;
    std::optional<std::string> currentDeviceId_;
    bool userStreamOpen_ = true;
    bool devicesStreamOpen_ = true;
    bool ordersStreamOpen_ = true;
    base::Shared<void> runningStartup_;          // invalid: none
    base::Shared<base::Json> runningAuthCheck_;  // invalid: none
    bool bootstrapDone_ = false;                 // of the run in progress
    AuthCheck authCheck_;

    int authFlowDepth_ = 0;
    std::optional<base::Json> authDeviceInfo_;
    std::optional<base::Json> currentUser_;
    base::Json deviceList_ = base::Json::array();
    base::Json orderList_ = base::Json::array();
    std::array<std::optional<base::Json>, 4> keptAnswers_;
    std::optional<base::Json> cachedMembershipAnswer_;
    std::optional<base::Json> bonusStatus_;
    bool authDataLoading_ = false;
    bool authDataLoaded_ = false;
    std::optional<std::int64_t> authDataLoadedAtMs_;
    std::optional<std::int64_t> bonusStatusAtMs_;
    std::optional<base::Json> restoredUser_;
    bool restoredAtLaunch_ = false;
    std::optional<std::int64_t> lastStartupAtMs_;
};

template <typename T>
QCoro::Task<base::Json> ApiService::runOperation(ServiceOperation op, Call<T> call, OnSuccess<T> onSuccess) {
    QPointer<ApiService> self(this);
    std::optional<std::string> failure;
    base::Json answer;
    try {
        if (op.signedIn) co_await ensureSessionLoaded();
        if (!self) throw StateError("ApiService disposed");
        applySessionToken();
        if (op.signedIn && !sessionToken_)
            co_return answerMap(401, op.missingTokenText, op.cached.value_or(base::Json(nullptr)));
        ApiResponse<T> response = co_await call(RootClient::instance());
        if (!self) throw StateError("ApiService disposed");
        if (response.code == 0) {
            answer = answerMap(0, op.texts.successText,
                               onSuccess ? onSuccess(response.data) : base::Json(nullptr));
        } else {
            answer = errorAnswer(response.code, response.message, op.texts, op.cached);
        }
    } catch (const std::exception& error) {
        failure = errorTextForm(error);
    } catch (...) {
        failure = "Unknown error";
    }
    if (failure) co_return failureAnswer(*failure, op.texts, op.cached, op.emptyShape);
    co_return answer;
}

}  // namespace app
