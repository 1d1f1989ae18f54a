#pragma once
// The process-wide pooled HTTP client through which every backend and discovery
// request goes. A reset client stays usable for its requests in flight and
// closes itself when the last one ends.
#include <QCoro/QCoroTask>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/timers.h"

class QNetworkAccessManager;

namespace app {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;  // upper case
    QUrl url;
    Headers headers;
    std::optional<std::string> body;
    base::Millis timeout{30000};   // the whole exchange, until the body is read
    bool followRedirects = false;  // never for the API; the signpost reads "location" itself
    // The HTTP stack silently resends a request whose connection closed before an
    // answer; a write that must reach the server at most once turns that off.
    bool allowResend = true;
};

struct HttpAnswer {
    int status = 0;
    Headers headers;  // names in lower case
    std::string body;
    std::optional<std::string> header(const std::string& lowerName) const;
};

struct HttpFailure {
    enum class Kind { timeout, transport };
    Kind kind = Kind::transport;
    std::string message;      // the client's text, e.g. "Connection refused"
    bool socketLevel = true;  // a failure of the connection itself (not TLS or HTTP)
    bool hasOsError = true;   // the operating system reported an error code
    bool neverSent = false;   // proven not to have left: name lookup failed or connection refused
};

using HttpOutcome = std::variant<HttpAnswer, HttpFailure>;

class PooledHttpClient : public std::enable_shared_from_this<PooledHttpClient> {
public:
    static std::shared_ptr<PooledHttpClient> create();
    ~PooledHttpClient();

    // Sends one request; marks the process's first request and first response.
    QCoro::Task<HttpOutcome> sendTracked(HttpRequest request);

    void requestClose();
    void closeIfIdle();
    void closeInnerClient();  // at once, cutting requests in flight

    int inFlight() const { return inFlight_; }
    bool closeRequested() const { return closeRequested_; }
    bool closed() const { return closed_; }

private:
    PooledHttpClient();
    static QCoro::Task<HttpOutcome> sendOn(std::shared_ptr<PooledHttpClient> self, HttpRequest request);

    QNetworkAccessManager* inner_;
    int inFlight_ = 0;
    bool closeRequested_ = false;
    bool closed_ = false;
};

std::shared_ptr<PooledHttpClient> sharedHttpClient();
// Drops the current client (the next use creates a fresh one) unless `expected`
// is given and is no longer current; the old client closes once idle.
void resetSharedHttpClient(const std::shared_ptr<PooledHttpClient>& expected = nullptr);
// Cuts every client's requests in flight, so that none stays suspended when the
// process ends (also run when the application object goes).
void closeAllHttpClients();

// Test builds reach fixed host names on loopback with real TLS: requests to a
// mapped name connect to `address` (and `port`, when given) while verifying and
// sending the name.
void mapHostForTests(const std::string& name, const std::string& address, int port = 0);
void clearHostMappingForTests();

}  // namespace app
