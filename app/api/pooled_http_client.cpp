/*
 * Sends HTTP requests through one QNetworkAccessManager per client and turns each reply into an
 * HttpAnswer or an HttpFailure. The sendOn coroutine owns a shared pointer to its client, so a
 * client dropped by resetSharedHttpClient lives until its requests have ended. The count of
 * requests in flight and the two close flags decide when the manager goes: a requested close waits
 * for the count to reach zero, while closeAllHttpClients cuts everything at once. The current
 * client, the client list and the host map are function-local statics without locks, so callers
 * must stay on one thread.
 */
#include "app/api/pooled_http_client.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <algorithm>
#include <coroutine>
#include <cstring>
#include <map>

#include "app/api/tls_trust.h"
#include "app/foundation/startup_trace.h"

namespace app {

namespace {

// An idle kept-alive connection to the backend closes after this long.
constexpr int kIdleConnectionSeconds = 45;

struct MappedHost {
    std::string address;
    // Zero keeps the port of the request's own URL.
    int port = 0;
};

// Empty unless mapHostForTests has filled it; a lookup in sendOn then misses and the URL stays as
// given.
std::map<std::string, MappedHost>& hostMap() {
    static std::map<std::string, MappedHost> map;
    return map;
}

std::shared_ptr<PooledHttpClient>& currentClient() {
    static std::shared_ptr<PooledHttpClient> client;
    return client;
}

// Every client alive, the current one and reset ones that still finish requests.
std::vector<std::weak_ptr<PooledHttpClient>>& liveClients() {
    // Weak pointers, so that being listed here does not keep a client alive; create() drops the
    // expired entries.
    static std::vector<std::weak_ptr<PooledHttpClient>> clients;
    return clients;
}

// An upload body that cannot be rewound: Qt then answers a resend with an error
// instead of sending the write a second time on a fresh connection.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray data, QObject* parent) : QIODevice(parent), data_(std::move(data)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // The base class counts the bytes QIODevice has already pulled into its own buffer, which pos_
    // has passed. With 100 bytes, 40 pulled and 10 of those consumed, this gives 60 + 30 = 90.
    qint64 bytesAvailable() const override { return data_.size() - pos_ + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return pos_ >= data_.size(); }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = std::min<qint64>(max, data_.size() - pos_);
        // At the end of the data -1 tells Qt that nothing more will come; an empty body answers so
        // on the first read. A zero `max` with data left gives 0, which does not end the body.
        if (n <= 0) return pos_ >= data_.size() ? -1 : 0;
        std::memcpy(out, data_.constData() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 pos_ = 0;
};

// Resumes when the reply finished or was destroyed, whichever comes first.
struct ReplyDone {
    QNetworkReply* reply;
    // A reply that has already finished will not signal again, so waiting for it would suspend for
    // good.
    bool await_ready() const { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> h) {
        // Both signals can arrive for one reply, and resuming a coroutine handle twice is
        // undefined. The two connections hold copies of the lambda, so the flag has to be shared
        // between them.
        auto resumed = std::make_shared<bool>(false);
        auto wake = [h, resumed] {
            if (*resumed) return;
            *resumed = true;
            h.resume();
        };
        QObject::connect(reply, &QNetworkReply::finished, reply, wake);
        // By the time this signal comes the QNetworkReply part of the object is gone: the resumed
        // code must check a QPointer before it touches the reply.
        QObject::connect(reply, &QObject::destroyed, wake);
    }
    void await_resume() const noexcept {}
};

// Starts from the HttpFailure defaults (socket level, with a system error, possibly sent) and
// changes only what the error proves otherwise.
HttpFailure failureOf(QNetworkReply::NetworkError error, const QString& text) {
    HttpFailure f;
    f.kind = HttpFailure::Kind::transport;
    f.message = text.toStdString();
    switch (error) {
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::ConnectionRefusedError:
            f.neverSent = true;
            break;
        // neverSent stays false: the first attempt may have reached the server, so the caller
        // cannot take the write as not done.
        case QNetworkReply::ContentReSendError:
            // The connection closed before the answer and the one-shot body was not resent.
            f.message = "Connection closed before the answer";
            break;
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            break;
        case QNetworkReply::TimeoutError:
            // The client's own connection time-out: no error from the system.
            f.message = "HTTP connection timed out: " + f.message;
            f.hasOsError = false;
            break;
        case QNetworkReply::SslHandshakeFailedError:
            f.socketLevel = false;
            break;
        default:
            // Qt numbers its proxy, content and protocol errors from 101 up; those do not count as
            // failures of the connection itself.
            f.socketLevel = error < QNetworkReply::ProxyConnectionRefusedError;
            break;
    }
    return f;
}

}  // namespace

// Compares exactly, so the name must be passed in lower case, as sendOn stores it. Of repeated
// headers the first is returned.
std::optional<std::string> HttpAnswer::header(const std::string& lowerName) const {
    for (const auto& [k, v] : headers)
        if (k == lowerName) return v;
    return std::nullopt;
}

PooledHttpClient::PooledHttpClient() : inner_(new QNetworkAccessManager()) {
    inner_->setProxy(QNetworkProxy::NoProxy);  // our own control traffic never goes through a proxy
    inner_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // sendOn still reads the reply after it has finished, and deletes it itself.
    inner_->setAutoDeleteReplies(false);
}

PooledHttpClient::~PooledHttpClient() {
    // The last owner can be a coroutine that was resumed from a signal of this manager's reply, so
    // the manager must not be deleted on the spot.
    if (inner_) inner_->deleteLater();
}

std::shared_ptr<PooledHttpClient> PooledHttpClient::create() {
    // The initialiser runs once per process, so the routine is registered once however many
    // clients are made.
    static const bool closeAtExit = [] {
        qAddPostRoutine(&closeAllHttpClients);
        return true;
    }();
    (void)closeAtExit;
    // The constructor is private, which rules out make_shared; sendTracked needs the shared owner
    // for shared_from_this.
    auto client = std::shared_ptr<PooledHttpClient>(new PooledHttpClient());
    auto& live = liveClients();
    std::erase_if(live, [](const auto& weak) { return weak.expired(); });
    live.push_back(client);
    return client;
}

// Not a coroutine itself: the owning pointer is taken during the call and then lives in sendOn's
// frame, so the caller may drop the client at once.
QCoro::Task<HttpOutcome> PooledHttpClient::sendTracked(HttpRequest request) {
    return sendOn(shared_from_this(), std::move(request));
}

QCoro::Task<HttpOutcome> PooledHttpClient::sendOn(std::shared_ptr<PooledHttpClient> self,
                                                  HttpRequest request) {
    markStartup("first request sent",
                request.method + " " + request.url.host().toStdString() + request.url.path().toStdString());
    ++self->inFlight_;

    // Stays the result when the client is already closed; neverSent is true because nothing was
    // handed to Qt.
    HttpOutcome outcome =
        HttpFailure{HttpFailure::Kind::transport, "HTTP client is closed", true, true, true};
    if (!self->closed_ && self->inner_) {
        QUrl url = request.url;
        QNetworkRequest req;
        const std::string host = url.host().toStdString();
        auto mapped = hostMap().find(host);
        if (mapped != hostMap().end()) {
            url.setHost(QString::fromStdString(mapped->second.address));
            if (mapped->second.port > 0) url.setPort(mapped->second.port);
            // The URL now holds the mapped address, so TLS is told to check the certificate
            // against the original name.
            req.setPeerVerifyName(QString::fromStdString(host));
            // QUrl::port() is -1 when the URL names no port, and the header is then the bare name.
            // The port comes from the original URL, not from the mapping.
            const QString hostHeader =
                QString::fromStdString(host) +
                (request.url.port() > 0 ? ":" + QString::number(request.url.port()) : "");
            req.setRawHeader("Host", hostHeader.toUtf8());
        }
        req.setUrl(url);
        req.setSslConfiguration(apiSslConfiguration());
        req.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                         kIdleConnectionSeconds);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                 : QNetworkRequest::ManualRedirectPolicy);
        // Applied after the Host header above, so a caller's header of the same name replaces it.
        for (const auto& [name, value] : request.headers)
            req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));

        const QByteArray body = request.body ? QByteArray::fromStdString(*request.body) : QByteArray();
        QNetworkReply* raw = nullptr;
        if (!request.allowResend) {
            // A sequential device has no size Qt can ask for, and unbuffered upload requires the
            // length to be given.
            req.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
            // Without this Qt would first copy the sequential body into a buffer of its own, which
            // can be rewound and sent again.
            req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto* device = new OneShotBody(body, nullptr);
            raw = self->inner_->sendCustomRequest(req, request.method.c_str(), device);
            // The reply exists only after the call, so the device gets its owner here and is
            // deleted together with the reply.
            device->setParent(raw);
        } else if (request.body) {
            raw = self->inner_->sendCustomRequest(req, request.method.c_str(), body);
        } else {
            raw = self->inner_->sendCustomRequest(req, request.method.c_str());
        }
        // Becomes null when closeInnerClient deletes the manager, which takes its replies with it.
        QPointer<QNetworkReply> reply(raw);
        // Tells our own abort from other failures. It is set before abort(), because abort() emits
        // finished and so resumes this coroutine from within the call.
        auto timedOut = std::make_shared<bool>(false);
        auto deadline = base::Timers::instance().singleShot(request.timeout, nullptr, [reply, timedOut] {
            *timedOut = true;
            if (reply) reply->abort();
        });
        ReplyDone done{raw};
        co_await done;
        deadline.cancel();

        if (!reply) {
            // neverSent is false here: the request was already under way when the manager went.
            outcome = HttpFailure{HttpFailure::Kind::transport, "HTTP client was closed", true, true, false};
        } else if (*timedOut) {
            outcome = HttpFailure{HttpFailure::Kind::timeout, "Request timeout", true, false, false};
        } else {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Qt reports 4xx and 5xx answers as errors from ContentAccessDenied (201) up. A 404 is
            // error 203 and becomes an HttpAnswer; a connection cut in mid-body after a 200 is
            // error 2 and becomes a failure, so a truncated body is not passed on as an answer.
            if (status.isValid() && (reply->error() == QNetworkReply::NoError ||
                                     reply->error() >= QNetworkReply::ContentAccessDenied)) {
                HttpAnswer answer;
                answer.status = status.toInt();
                for (const auto& pair : reply->rawHeaderPairs())
                    answer.headers.emplace_back(pair.first.toLower().toStdString(),
                                                pair.second.toStdString());
                answer.body = reply->readAll().toStdString();
                markStartup("first response", "HTTP " + std::to_string(answer.status));
                outcome = std::move(answer);
            } else {
                outcome = failureOf(reply->error(), reply->errorString());
            }
        }
        // This code may be running inside the reply's own finished signal, so the deletion waits
        // for the event loop.
        if (reply) reply->deleteLater();
    }
    // Must come before closeIfIdle(), which would otherwise still count this request and leave a
    // reset client open.
    --self->inFlight_;
    self->closeIfIdle();
    co_return outcome;
}

// Closes at once when nothing is in flight; otherwise the last sendOn to end closes the client.
// Until then it still accepts new requests.
void PooledHttpClient::requestClose() {
    closeRequested_ = true;
    closeIfIdle();
}

void PooledHttpClient::closeIfIdle() {
    if (!closeRequested_ || closed_ || inFlight_ >= 1) return;
    closed_ = true;
    if (inner_) {
        inner_->deleteLater();
        inner_ = nullptr;
    }
}

void PooledHttpClient::closeInnerClient() {
    // Set before the delete, so that a task resumed by it gets the closed failure if it sends
    // again on this client.
    closed_ = true;
    // Deleting the manager resumes the tasks of its requests: none may find it half gone.
    delete std::exchange(inner_, nullptr);
}

std::shared_ptr<PooledHttpClient> sharedHttpClient() {
    auto& current = currentClient();
    if (!current) current = PooledHttpClient::create();
    return current;
}

void resetSharedHttpClient(const std::shared_ptr<PooledHttpClient>& expected) {
    auto& current = currentClient();
    // When two requests fail on the same client, the first reset replaces it; the second passes a
    // client that is no longer current and leaves the fresh one alone.
    if (expected && expected != current) return;
    auto old = std::move(current);
    current.reset();
    if (old) old->requestClose();
}

void closeAllHttpClients() {
    // Closing resumes the requests' tasks, which may make or drop clients: close copies.
    std::vector<std::shared_ptr<PooledHttpClient>> open;
    for (const auto& weak : liveClients())
        if (auto client = weak.lock()) open.push_back(std::move(client));
    for (const auto& client : open) client->closeInnerClient();
}

void mapHostForTests(const std::string& name, const std::string& address, int port) {
    hostMap()[name] = MappedHost{address, port};
}
void clearHostMappingForTests() { hostMap().clear(); }

}  // namespace app
