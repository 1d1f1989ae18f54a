#pragma once
// The one API client of the process. Every backend call goes through
// sendRequest: shared start-up answers, headers, per-try limits, retries with a
// linear back-off, the quick retry after a broken pooled connection, and the
// envelope {code, message, data} turned into an ApiResponse. It never fails
// except for a missing base URL or a failing request interceptor.
#include <QCoro/QCoroTask>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/api/api_response.h"
#include "app/api/discovery_failure.h"
#include "app/api/pooled_http_client.h"
#include "app/api/shared_request.h"
#include "base/async.h"
#include "base/json.h"

namespace app {

class NetworkManager;

struct RequestOptions {
    Headers extraHeaders;
    bool fast = false;
    std::optional<base::Millis> callTimeout;
    bool noQuickRetry = false;
    bool retry = true;
    std::optional<base::Json> body;
    std::optional<int> maxRetries;
    bool attachToken = false;
    SharedRequestPtr sharedEntry;
    bool reportFailure = true;
    bool authRequired = false;
    int attempt = 0;
    // Tries already sent for this call (retries and the quick retry alike).
    int triesMade = 0;
    bool internal = false;
    std::optional<base::Millis> timeout;
    RawResponse* rawResponse = nullptr;
    // A write that must not be sent twice gets no retry unless the failure proves
    // the request never left. Unset: GET and DELETE are idempotent, POST and PUT not.
    std::optional<bool> idempotent;
};

using AnyParser = std::function<std::any(const base::Json&)>;

// A start-up route and the bootstrap section that delivers it.
struct BootstrapRoute {
    const char* key;  // "METHOD /path"
    const char* section;
};

class RootClient {
public:
    using RequestInterceptor = std::function<base::Json(const std::string& method, const std::string& path,
                                                        const base::Json& body, const base::Json& headers)>;
    using ResponseInterceptor = std::function<ApiResponse<std::any>(ApiResponse<std::any>)>;

    static RootClient& instance();
    static void resetInstance();  // tests
    // False once this client is gone: a caller holding it across a co_await checks
    // before it touches the client again.
    std::shared_ptr<const bool> lifetime() const { return alive_; }
    // Wakes every call still waiting on this client (the start-up gate, a shared
    // answer, a back-off); each then answers -1 "Request cancelled".
    ~RootClient();

    // Typed call: `parser` turns the envelope's "data" into T (throw FormatException
    // on a wrong shape).
    template <typename T>
    QCoro::Task<ApiResponse<T>> sendRequest(std::string path, std::function<T(const base::Json&)> parser,
                                            std::string method, RequestOptions options = RequestOptions());
    // The envelope's "data" passed through unchanged.
    QCoro::Task<ApiResponse<base::Json>> sendJson(std::string path, std::string method,
                                                  RequestOptions options = RequestOptions());
    QCoro::Task<ApiResponse<std::any>> sendRequestAny(std::string path, AnyParser parser, std::string method,
                                                      RequestOptions options);

    void setBearerToken(std::optional<std::string> token);
    const std::optional<std::string>& bearerToken() const { return bearerToken_; }
    void setRoomId();
    const std::optional<std::string>& roomId() const { return roomId_; }
    // For a call sent past ApiService: `token` as the bearer, and the room id.
    void authorizeDirectCall(std::optional<std::string> token);
    void setRouteModeGlobal(bool global) { routeModeGlobal_ = global; }
    bool routeModeGlobal() const { return routeModeGlobal_; }
    void setOnUnauthorized(std::function<void()> callback) { onUnauthorized_ = std::move(callback); }

    std::vector<RequestInterceptor>& requestInterceptors() { return requestInterceptors_; }
    std::vector<ResponseInterceptor>& responseInterceptors() { return responseInterceptors_; }

    std::string baseUrlOrThrow() const;
    void recordApiFailure(DiscoveryFailureReason reason, const std::string& detail);
    bool hasEndpoint() const;
    bool needsDiscovery() const;
    bool isDiscoveryRunning() const;
    void clearLastApiFailure();

    // Shared answers of the start-up window.
    static std::optional<std::string> sharedAnswerKey(const std::string& method, const std::string& path,
                                                      const std::optional<base::Json>& body);
    static bool isPerUserKey(const std::string& key);
    // The seven start-up routes in bootstrap order.
    static const std::vector<BootstrapRoute>& bootstrapRoutes();
    SharedRequestPtr initSharedRequest(const std::string& key, std::optional<std::string> token) const;
    SharedRequestPtr completedSharedRequest(const std::string& key, std::optional<std::string> token,
                                            base::Json map) const;
    static void completeSharedRequest(const SharedRequestPtr& entry, std::optional<base::Json> map);
    static bool isSharedRequestDone(const SharedRequestPtr& entry) { return entry && entry->answer.done(); }
    SharedRequestPtr findSharedAnswer(const std::string& key);
    void releaseSharedRequest(const SharedRequestPtr& entry);
    void dropPerUserAnswers();
    void dropPerUserAnswersOnWrite(const std::string& method);
    void clearSharedAnswers();
    void storeSharedAnswer(const std::string& key, SharedRequestPtr entry) {
        sharedAnswers_[key] = std::move(entry);
    }

    void openStartupWindow();
    void releaseBootstrapWait();
    void closeStartupWindow();
    QCoro::Task<void> waitForBootstrap();

    bool startupWindowOpen() const { return startupWindowOpen_; }
    int generation() const { return generation_; }
    std::map<std::string, SharedRequestPtr>& sharedAnswers() { return sharedAnswers_; }
    std::map<std::string, std::string>& failedOnEndpoint() { return failedOnEndpoint_; }
    std::set<std::string>& noBootstrapHosts() { return noBootstrapHosts_; }
    base::Millis sharedWaitLimit() const { return sharedWaitLimit_; }

private:
    RootClient() = default;
    ApiResponse<std::any> finishResponse(const base::Json& map, const AnyParser& parser,
                                         const std::string& method, const std::string& path);
    std::int64_t nowMs() const;

    std::optional<std::string> bearerToken_;
    std::optional<std::string> roomId_;
    bool routeModeGlobal_ = false;
    std::vector<RequestInterceptor> requestInterceptors_;
    std::vector<ResponseInterceptor> responseInterceptors_;
    std::function<void()> onUnauthorized_;
    std::optional<std::int64_t> bootstrapDeadlineMs_;
    base::Millis sharedWaitLimit_{34000};
    std::map<std::string, SharedRequestPtr> sharedAnswers_;
    std::map<std::string, std::string> failedOnEndpoint_;
    bool startupWindowOpen_ = false;
    std::optional<base::Completion<bool>> bootstrapGate_;
    int generation_ = 0;
    std::set<std::string> noBootstrapHosts_;
    // Cleared when the client goes: a call still waiting then answers without touching it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Completed when the client goes: ends the back-off waits early.
    base::Completion<bool> closing_;
};

template <typename T>
QCoro::Task<ApiResponse<T>> RootClient::sendRequest(std::string path,
                                                    std::function<T(const base::Json&)> parser,
                                                    std::string method, RequestOptions options) {
    AnyParser any;
    if (parser) any = [parser](const base::Json& data) { return std::any(parser(data)); };
    ApiResponse<std::any> raw =
        co_await sendRequestAny(std::move(path), std::move(any), std::move(method), std::move(options));
    ApiResponse<T> out;
    out.code = raw.code;
    out.message = std::move(raw.message);
    out.unconfirmed = raw.unconfirmed;
    if (raw.data && raw.data->has_value()) {
        if (auto* v = std::any_cast<T>(&*raw.data)) out.data = std::move(*v);
    }
    co_return out;
}

}  // namespace app
