/*
 * Sends backend requests and lets callers of a few start-up routes share one answer.
 * sendRequestAny looks for a shared answer, builds the URL and headers, runs the interceptors and
 * sends; a failure either leads to a recursive call with adjusted options or becomes a failure
 * answer. Shared entries sit in sharedAnswers_ while their waiters hold them by pointer, so
 * whoever owns an entry must complete or release it, or the waiters sit until their limit. A
 * changed token or a write drops the per-user entries. After a co_await the alive flag must be
 * checked before members are touched.
 */
#include "app/api/root_client.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/api/network_manager.h"
#include "app/foundation/errors.h"
#include "base/log.h"
#include "base/timers.h"
#include "kestrune/settings.h"

namespace app {

namespace {

// Counted from the start of the request, not from its completion, and inclusive: an entry started
// at 1000 is still served at 31000 and dropped at 31001.
constexpr std::int64_t kSharedAnswerAgeMs = 30'000;
constexpr std::int64_t kBootstrapWaitMs = 60'000;

// Keys must be spelled exactly as sharedAnswerKey builds them: upper-case method, one space, then
// the path without a query.
const std::vector<BootstrapRoute> kBootstrapRoutes = {
    {"GET /ed25519.pub", "ed25519_pub"},
    {"POST /user", "user"},
    {"GET /member", "member"},
    {"GET /bonus", "bonus"},
    {"GET /notices/unread-count", "notices_unread"},
    {"POST /public/product", "product"},
    {"GET /public/server", "server"},
};
// Answers that depend on who is signed in. Each key must match its spelling in kBootstrapRoutes,
// or a changed token would leave the old user's answer in the map.
const char* const kPerUserKeys[] = {"POST /user", "GET /member", "GET /bonus", "GET /notices/unread-count"};

// Holding the client by unique_ptr in a function-local static creates the slot on first use and
// lets resetInstance destroy the client.
std::unique_ptr<RootClient>& rootClientSlot() {
    static std::unique_ptr<RootClient> client;
    return client;
}

// The unsigned char parameter matters: std::toupper is undefined for negative values, which a
// plain char can hold.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool isTimeoutText(const std::string& message) {
    return message.find("HTTP connection timed out") != std::string::npos;
}

// Why a try failed, classified as the answer table wants it.
struct TryFailure {
    // Only timeout and transport may be retried; format and unexpected go straight to the failure
    // answer.
    enum class Kind { timeout, transport, format, unexpected } kind;
    std::string message;  // transport: the client's message; unexpected: the text form
    bool socketLevel = true;
    bool hasOsError = true;
    // Filled from the client's report for transport failures only. A timeout keeps false, so a
    // non-idempotent request that timed out is not sent again.
    bool neverSent = false;
};

ApiResponse<std::any> answer(std::int64_t code, std::string message) {
    ApiResponse<std::any> r;
    r.code = code;
    r.message = std::move(message);
    return r;
}

// The answer of a call whose client went away while it waited.
ApiResponse<std::any> cancelled() { return answer(-1, "Request cancelled"); }

}  // namespace

// Either sign is enough: code 0 with the message "Rate Limit reached" counts, and so does 429 with
// an empty message.
bool isRateLimitedAnswer(std::int64_t code, const std::string& message) {
    return code == 429 || lower(message).find("rate limit") != std::string::npos;
}

std::string apiResponseText(std::int64_t code, const std::string& message, const std::string& dataText) {
    return "ApiResponse(code: " + std::to_string(code) + ", message: " + message + ", data: " + dataText +
           ")";
}

RootClient& RootClient::instance() {
    if (!rootClientSlot()) rootClientSlot().reset(new RootClient());
    return *rootClientSlot();
}

// References obtained from instance() dangle after this; the next instance() call builds a fresh
// client with no token, interceptors or shared answers.
void RootClient::resetInstance() { rootClientSlot().reset(); }

// The flag is cleared before anything is completed, so that a waiter resumed from here sees it and
// answers as cancelled instead of going on with a dying client.
RootClient::~RootClient() {
    *alive_ = false;
    closing_.complete(true);
    if (bootstrapGate_) bootstrapGate_->complete(true);
    // Completing an answer resumes its waiters, which may touch the map: complete copies.
    std::vector<SharedRequestPtr> open;
    for (const auto& [key, entry] : sharedAnswers_)
        if (entry && !entry->answer.done()) open.push_back(entry);
    for (const auto& entry : open) entry->answer.complete(std::nullopt);
}

std::int64_t RootClient::nowMs() const { return base::Timers::instance().monotonicMs(); }

// The comparison comes before the assignment, so setting the same token again keeps the per-user
// answers and the generation.
void RootClient::setBearerToken(std::optional<std::string> token) {
    if (token != bearerToken_) dropPerUserAnswers();
    bearerToken_ = std::move(token);
}

void RootClient::setRoomId() { roomId_ = std::string(settings::kApiRoomId); }

void RootClient::authorizeDirectCall(std::optional<std::string> token) {
    setBearerToken(std::move(token));
    setRoomId();
}

std::string RootClient::baseUrlOrThrow() const {
    const auto& url = NetworkManager::instance().baseUrl();
    if (!url)
        throw StateError(
            "RootClient not initialized. Call initialize() first and ensure it completes successfully.");
    return *url;
}

void RootClient::recordApiFailure(DiscoveryFailureReason reason, const std::string& detail) {
    NetworkManager::instance().recordFailure(reason, detail);
}

bool RootClient::hasEndpoint() const { return NetworkManager::instance().baseUrl().has_value(); }
// A recorded failure asks for discovery even when a base URL is still known.
bool RootClient::needsDiscovery() const {
    auto& nm = NetworkManager::instance();
    return nm.hasFailed() || !nm.baseUrl();
}
bool RootClient::isDiscoveryRunning() const { return NetworkManager::instance().isRunning(); }
void RootClient::clearLastApiFailure() { NetworkManager::instance().clearLastFailure(); }

// ---- shared answers ----

std::optional<std::string> RootClient::sharedAnswerKey(const std::string& method, const std::string& path,
                                                       const std::optional<base::Json>& body) {
    // A missing, null or empty-object body still shares; any other body makes the request specific
    // to its caller. So "post" with "/user" and {} gives "POST /user", while a filled body gives
    // no key.
    if (body && !(body->is_object() && body->empty()) && !body->is_null()) return std::nullopt;
    const std::string key = upper(method) + " " + path;
    for (const auto& route : kBootstrapRoutes)
        if (key == route.key) return key;
    return std::nullopt;
}

const std::vector<BootstrapRoute>& RootClient::bootstrapRoutes() { return kBootstrapRoutes; }

bool RootClient::isPerUserKey(const std::string& key) {
    for (const char* k : kPerUserKeys)
        if (key == k) return true;
    return false;
}

// Only builds the entry. It becomes visible to other callers once it is put into sharedAnswers_.
SharedRequestPtr RootClient::initSharedRequest(const std::string& key,
                                               std::optional<std::string> token) const {
    auto e = std::make_shared<SharedRequest>();
    e->key = key;
    e->token = std::move(token);
    e->startedAtMs = nowMs();
    return e;
}

SharedRequestPtr RootClient::completedSharedRequest(const std::string& key, std::optional<std::string> token,
                                                    base::Json map) const {
    auto e = initSharedRequest(key, std::move(token));
    e->answer.complete(std::move(map));
    return e;
}

// An empty `map` tells the waiters that the request failed, and they then send their own.
void RootClient::completeSharedRequest(const SharedRequestPtr& entry, std::optional<base::Json> map) {
    if (entry) entry->answer.complete(std::move(map));
}

// Also returns entries still in flight, so callers must wait on the answer. A stale entry, or a
// per-user one stored under another token, is erased during the lookup.
SharedRequestPtr RootClient::findSharedAnswer(const std::string& key) {
    auto it = sharedAnswers_.find(key);
    if (it == sharedAnswers_.end()) return nullptr;
    const SharedRequestPtr& e = it->second;
    const bool fresh = nowMs() - e->startedAtMs <= kSharedAnswerAgeMs;
    const bool sameUser = !isPerUserKey(key) || e->token == bearerToken_;
    if (fresh && sameUser) return e;
    sharedAnswers_.erase(it);
    return nullptr;
}

// Ends an unfinished entry as failed. A completed entry is left alone, which makes the call
// harmless after a successful send whose parsing then failed.
void RootClient::releaseSharedRequest(const SharedRequestPtr& entry) {
    if (!entry || entry->answer.done()) return;
    entry->answer.complete(std::nullopt);
    const auto& base = NetworkManager::instance().baseUrl();
    // Remembers which base URL this route failed on during start-up, so that a later fast call to
    // the same URL gets no retries.
    if (startupWindowOpen_ && base) failedOnEndpoint_[entry->key] = *base;
    auto it = sharedAnswers_.find(entry->key);
    // The pointer comparison protects a newer entry that has taken the same key in the meantime.
    if (it != sharedAnswers_.end() && it->second == entry) sharedAnswers_.erase(it);
}

void RootClient::dropPerUserAnswers() {
    for (const char* k : kPerUserKeys) sharedAnswers_.erase(k);
    // The generation changes even if nothing was erased, so a holder of an older number can tell
    // that the per-user state moved on.
    ++generation_;
}

// A write may change what the per-user routes return, so it also ends the start-up window. With
// the window closed and the map empty there is nothing to drop, and the generation stays.
void RootClient::dropPerUserAnswersOnWrite(const std::string& method) {
    if (upper(method) == "GET") return;
    if (!startupWindowOpen_ && sharedAnswers_.empty()) return;
    startupWindowOpen_ = false;
    dropPerUserAnswers();
}

// Waiters keep their own pointer to an entry, so clearing the map does not end their wait.
void RootClient::clearSharedAnswers() {
    sharedAnswers_.clear();
    failedOnEndpoint_.clear();
    ++generation_;
}

void RootClient::openStartupWindow() {
    clearSharedAnswers();
    startupWindowOpen_ = true;
    // Callers held by a previous window are let go before its gate is replaced; nothing would
    // complete the old gate afterwards.
    if (bootstrapGate_) bootstrapGate_->complete(true);
    bootstrapGate_.emplace();
    bootstrapDeadlineMs_ = nowMs() + kBootstrapWaitMs;
}

// Lets the waiting calls through but leaves the window open, so answers can still be shared.
void RootClient::releaseBootstrapWait() {
    if (bootstrapGate_) bootstrapGate_->complete(true);
}

void RootClient::closeStartupWindow() {
    startupWindowOpen_ = false;
    releaseBootstrapWait();
}

QCoro::Task<void> RootClient::waitForBootstrap() {
    if (!startupWindowOpen_ || !bootstrapGate_ || bootstrapGate_->done()) co_return;
    // The wait runs to the window's deadline, not for a full minute per caller: with a window
    // opened at 5000 the deadline is 65000, and a call arriving at 20000 waits at most 45000 ms.
    std::int64_t left = bootstrapDeadlineMs_ ? *bootstrapDeadlineMs_ - nowMs() : kBootstrapWaitMs;
    left = std::min(left, kBootstrapWaitMs);
    if (left <= 0) co_return;
    // openStartupWindow may replace the member during the wait, so the wait runs on a local copy.
    auto gate = *bootstrapGate_;  // copies share the state
    co_await gate.wait(base::Millis(left));
}

// ---- the pipeline ----

ApiResponse<std::any> RootClient::finishResponse(const base::Json& map, const AnyParser& parser,
                                                 const std::string& method, const std::string& path) {
    if (!map.is_object()) throw AppError("TypeError: the answer is not a JSON object");
    ApiResponse<std::any> r;
    // A missing or null code or message leaves the response's default in place; a value of the
    // wrong type throws, which sendRequestAny turns into a failure answer.
    if (auto it = map.find("code"); it != map.end() && !it->is_null()) {
        if (!it->is_number_integer()) throw AppError("TypeError: \"code\" is not an integer");
        r.code = it->get<std::int64_t>();
    }
    if (auto it = map.find("message"); it != map.end() && !it->is_null()) {
        if (!it->is_string()) throw AppError("TypeError: \"message\" is not a text");
        r.message = it->get<std::string>();
    }
    auto data = map.find("data");
    // Null data is treated like absent data, so the parser never sees a null. Without a parser the
    // JSON itself is stored.
    if (data != map.end() && !data->is_null()) r.data = parser ? parser(*data) : std::any(*data);
    // Interceptors run in list order, each on the previous one's result, and the 401 check below
    // sees the code they leave.
    for (const auto& interceptor : responseInterceptors_) r = interceptor(std::move(r));
    if (r.code != 0 && r.code == 401 && upper(method) == "POST" && path == "/member" && onUnauthorized_)
        onUnauthorized_();
    return r;
}

QCoro::Task<ApiResponse<base::Json>> RootClient::sendJson(std::string path, std::string method,
                                                          RequestOptions options) {
    return sendRequest<base::Json>(
        std::move(path), [](const base::Json& d) { return d; }, std::move(method), std::move(options));
}

QCoro::Task<ApiResponse<std::any>> RootClient::sendRequestAny(std::string path, AnyParser parser,
                                                              std::string method, RequestOptions o) {
    const std::string verb = upper(method);
    // Copied into the coroutine so the flag can still be read after the client is destroyed.
    const std::shared_ptr<bool> alive = alive_;

    // 1. Refusal without a token.
    if (o.authRequired && !bearerToken_) {
        // The caller may have handed in an entry that others wait on; releasing it frees them at
        // once.
        releaseSharedRequest(o.sharedEntry);
        if (!o.internal && onUnauthorized_) onUnauthorized_();
        co_return answer(401, "Authentication required");
    }

    // 2. A shared answer of a start-up route.
    const std::optional<std::string> key = sharedAnswerKey(verb, path, o.body);
    bool sharedAnswerFailed = false;
    if (!key) {
        if (!o.internal) dropPerUserAnswersOnWrite(verb);
    } else if (!o.sharedEntry) {
        // Internal calls skip the gate, as they also skip the unauthorized callback and the
        // dropping of answers on a write.
        if (!o.internal) co_await waitForBootstrap();
        if (!*alive) co_return cancelled();
        if (SharedRequestPtr entry = findSharedAnswer(*key)) {
            std::optional<std::optional<base::Json>> got = co_await entry->answer.wait(sharedWaitLimit_);
            if (!*alive) co_return cancelled();
            // The outer optional is empty when the limit passed, the inner one when the shared
            // request failed. Both lead to a request of this call's own.
            if (got && *got) {
                try {
                    co_return finishResponse(**got, parser, verb, path);
                } catch (const std::exception&) {
                    // This caller could not use the shared answer, so it is removed and the call
                    // goes on to send. The entry may have been replaced during the wait, hence the
                    // comparison.
                    auto it = sharedAnswers_.find(*key);
                    if (it != sharedAnswers_.end() && it->second == entry) sharedAnswers_.erase(it);
                }
            } else {
                sharedAnswerFailed = true;
            }
        }
    }

    // 3. URL (a failure propagates).
    QUrl url;
    try {
        url = QUrl(QString::fromStdString(baseUrlOrThrow() + path), QUrl::StrictMode);
        if (!url.isValid()) throw FormatException("Invalid URL: " + path);
    } catch (...) {
        releaseSharedRequest(o.sharedEntry);
        throw;
    }

    // 4. Headers in their order; a later one of the same name replaces the value in place.
    base::Json headers = base::Json::object();
    headers["Content-Type"] = "application/json";
    headers["Accept"] = "application/json";
    // Extra headers can replace the two above, but the token, room, platform and route mode are
    // written later and win over an extra header of the same name.
    for (const auto& [name, value] : o.extraHeaders) headers[name] = value;
    if ((o.authRequired || o.attachToken) && bearerToken_)
        headers["Authorization"] = "Bearer " + *bearerToken_;
    if (roomId_) headers["X-Room-Id"] = *roomId_;
    headers["X-Platform"] = "macos";
    headers["X-Route-Mode"] = routeModeGlobal_ ? "global" : "smart";

    // 5. Request interceptors.
    std::optional<base::Json> body = o.body;
    try {
        // Iterating over a copy keeps the loop valid if an interceptor changes the list.
        const auto interceptors = requestInterceptors_;
        for (const auto& interceptor : interceptors) {
            base::Json out = interceptor(method, path, body ? *body : base::Json(nullptr), headers);
            // Each interceptor must return both parts: a missing or null body removes the body,
            // and missing headers leave none at all.
            body = out.contains("body") && !out["body"].is_null() ? std::optional<base::Json>(out["body"])
                                                                  : std::nullopt;
            headers = out.value("headers", base::Json::object());
        }
    } catch (...) {
        releaseSharedRequest(o.sharedEntry);
        throw;
    }

    // 6. The shared entry this call answers, and its limits.
    SharedRequestPtr entry = o.sharedEntry;
    // Publishes this request so that later callers can join it. If a usable entry is already in
    // the map, for example one whose wait ran out, this call sends without an entry of its own.
    if (key && !entry && (startupWindowOpen_ || o.internal)) {
        if (!findSharedAnswer(*key)) {
            entry = initSharedRequest(*key, bearerToken_);
            sharedAnswers_[*key] = entry;
        }
    }
    // Applies to start-up routes only; for any other path the fast option has no effect and the 30
    // second limit stands.
    const bool fast = o.fast && key.has_value();
    const base::Millis timeout = o.timeout.value_or(base::Millis(fast ? 8000 : 30000));
    const base::Millis callTimeout = o.callTimeout.value_or(timeout);
    // Without an explicit number a normal call gets three retries and a fast one gets one, or none
    // if the shared request just failed or this route already failed on the current base URL.
    int maxRetries;
    if (o.maxRetries) {
        maxRetries = *o.maxRetries;
    } else if (!fast) {
        maxRetries = 3;
    } else if (sharedAnswerFailed) {
        maxRetries = 0;
    } else {
        auto failed = failedOnEndpoint_.find(*key);
        const auto& base = NetworkManager::instance().baseUrl();
        maxRetries = failed != failedOnEndpoint_.end() && base && failed->second == *base ? 0 : 1;
    }
    const bool idempotent = o.idempotent.value_or(verb == "GET" || verb == "DELETE");

    // 7. Sending.
    auto client = sharedHttpClient();
    const std::int64_t started = nowMs();
    std::optional<TryFailure> failure;
    bool left = false;  // the request may have reached the backend
    try {
        // Thrown before `left` is set, so an unsupported method is not reported as unconfirmed.
        if (verb != "GET" && verb != "POST" && verb != "PUT" && verb != "DELETE")
            throw AppException("Unsupported HTTP method: " + method);
        HttpRequest request;
        request.method = verb;
        request.url = url;
        for (const auto& [name, value] : headers.items())
            request.headers.emplace_back(name, base::textOf(value));
        if (verb != "GET" && body) request.body = base::dumpJson(*body);
        request.timeout = callTimeout;
        request.allowResend = false;  // retries are this pipeline's alone
        // Set before the send, because once the client has the request a failure alone no longer
        // shows whether the backend acted on it.
        left = true;
        HttpOutcome outcome = co_await client->sendTracked(std::move(request));
        if (!*alive) co_return cancelled();

        if (auto* f = std::get_if<HttpFailure>(&outcome)) {
            if (f->kind == HttpFailure::Kind::timeout) {
                failure = TryFailure{TryFailure::Kind::timeout, f->message};
            } else {
                failure = TryFailure{TryFailure::Kind::transport, f->message, f->socketLevel, f->hasOsError,
                                     f->neverSent};
            }
        } else {
            // 8. The answer; its HTTP status is not examined.
            auto& http = std::get<HttpAnswer>(outcome);
            if (o.rawResponse) o.rawResponse->statusCode = http.status;
            auto parsed = base::parseJson(http.body);
            if (!parsed.ok()) throw FormatException(parsed.error());
            if (!parsed->is_object()) throw AppError("TypeError: the answer is not a JSON object");
            if (o.rawResponse) o.rawResponse->body = *parsed;
            // 9. Complete the shared entry, whatever its code; a failed code is not reused.
            if (entry) {
                // Those already waiting receive even a failed code, for instance 500, and need not
                // repeat the request; erasing the entry afterwards makes later callers send anew.
                completeSharedRequest(entry, *parsed);
                auto c = parsed->find("code");
                const bool success =
                    c != parsed->end() && c->is_number_integer() && c->get<std::int64_t>() == 0;
                if (!success) {
                    auto it = sharedAnswers_.find(entry->key);
                    if (it != sharedAnswers_.end() && it->second == entry) sharedAnswers_.erase(it);
                }
            }
            // 10.
            co_return finishResponse(*parsed, parser, verb, path);
        }
    } catch (const FormatException&) {
        failure = TryFailure{TryFailure::Kind::format, ""};
    } catch (const std::exception& e) {
        failure = TryFailure{TryFailure::Kind::unexpected, errorTextForm(e)};
    }

    // 11. Failures: retries, then the failure answer.
    const TryFailure& f = *failure;
    const bool mayResend = idempotent || f.neverSent;
    // The quick retry goes out without a pause and stays within the time of the current try. With
    // a limit of 30000 ms and a break after 1000 it gets 29000; with 8000 and a break after 6500
    // only 1500 remain, below the 2000 minimum, so the back-off takes over.
    if (f.kind == TryFailure::Kind::transport && o.retry && o.attempt == 0 && !o.noQuickRetry &&
        !isTimeoutText(f.message) && mayResend) {
        const std::int64_t left = callTimeout.count() - (nowMs() - started);
        if (left >= 2000) {
            resetSharedHttpClient(client);
            RequestOptions q = o;
            q.sharedEntry = entry;
            q.callTimeout = base::Millis(left);
            // Allows one quick retry per call. The attempt number stays 0, so the regular retries
            // remain available after it.
            q.noQuickRetry = true;
            q.timeout = timeout;
            q.maxRetries = maxRetries;
            q.triesMade = o.triesMade + 1;
            co_return co_await sendRequestAny(path, parser, method, q);
        }
    }
    const bool retriable = f.kind == TryFailure::Kind::timeout || f.kind == TryFailure::Kind::transport;
    if (retriable && o.retry && o.attempt < maxRetries && mayResend) {
        const int n = o.attempt + 1;
        // The pause grows with each retry: 2000, 4000 and 6000 ms for the usual three, 12 seconds
        // in total.
        co_await closing_.wait(base::Millis(2000 * n));
        if (!*alive) co_return cancelled();
        RequestOptions r = o;
        r.attempt = n;
        r.sharedEntry = entry;
        // A back-off retry gets the full time limit again, not what the quick retry had left.
        r.callTimeout.reset();
        r.noQuickRetry = false;
        r.fast = false;
        // Limit and retry count are pinned to the values already chosen; with `fast` off they
        // would otherwise rise to the normal defaults.
        r.timeout = timeout;
        r.maxRetries = maxRetries;
        r.triesMade = o.triesMade + 1;
        co_return co_await sendRequestAny(path, parser, method, r);
    }

    // No further try follows, so callers waiting on this entry are told now.
    releaseSharedRequest(entry);
    // Tells the caller that a write may have taken effect although it failed: a POST that timed
    // out is unconfirmed, one that never left is not, and a GET never is.
    const bool unconfirmed = !idempotent && left && !(f.kind == TryFailure::Kind::transport && f.neverSent);
    auto failed = [unconfirmed](std::int64_t code, std::string message) {
        ApiResponse<std::any> r = answer(code, std::move(message));
        r.unconfirmed = unconfirmed;
        return r;
    };
    // Counts the quick retry too: one quick retry and three back-off retries before this try give
    // 5 attempts.
    const int tries = o.triesMade + 1;
    const std::string timeoutDetail =
        "Request timeout after " + std::to_string(tries) + (tries == 1 ? " attempt" : " attempts");
    switch (f.kind) {
        case TryFailure::Kind::timeout:
            if (o.reportFailure) recordApiFailure(DiscoveryFailureReason::serverUnreachable, timeoutDetail);
            co_return failed(408, "Request timeout");
        case TryFailure::Kind::transport:
            if (o.reportFailure) {
                // A timeout message, or a socket error without a system error, is blamed on the
                // server; other transport failures are recorded as a missing network.
                if (isTimeoutText(f.message) || (f.socketLevel && !f.hasOsError))
                    recordApiFailure(DiscoveryFailureReason::serverUnreachable, timeoutDetail);
                else
                    recordApiFailure(DiscoveryFailureReason::noNetwork, f.message);
            }
            co_return failed(-1, "Network error: " + f.message);
        case TryFailure::Kind::format:
            // An unreadable reply is not recorded as a discovery failure, since the endpoint did
            // respond.
            co_return failed(500, "Invalid response format from server");
        case TryFailure::Kind::unexpected:
            break;
    }
    co_return failed(500, "Unexpected error: " + f.message);
}

}  // namespace app
