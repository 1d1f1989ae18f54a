/*
 * Serves HTTPS through one catch-all handler: a request is split into host and path, turned into a
 * `Target`, recorded, matched against the scripts and, if no script answers in its place, passed
 * to the API handlers or to the service its host stands for. Handlers run on pool threads and
 * share one `State`, which they use under `stateMutex`. Answers that wait watch `generation` and
 * `stopping` under `waitMutex`, so that a reset or a stop can end them. `stop` relies on that: it
 * releases the waiting answers first and joins the listening thread afterwards.
 */
#include "devbackend/server.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <thread>

#include "base/log.h"
#include "devbackend/bulk_entries.h"
#include "devbackend/connection.h"
#include "devbackend/connection_guard.h"
#include "devbackend/control.h"
#include "devbackend/hosts.h"
#include "devbackend/router.h"
#include "devbackend/script_book.h"
#include "devbackend/services.h"

namespace devbackend {

namespace {

constexpr const char* kTag = "devbackend";
constexpr std::string_view kApiPrefix = "/v1";
constexpr std::string_view kControlPrefix = "/_control/";

// Headers the server library adds to a request for its own bookkeeping.
bool isLibraryHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

Router makeRouter() {
    Router r;
    addAccountRoutes(r);
    addMemberRoutes(r);
    // Before the shop's routes: the checkout's answers win where both name a route.
    addPaymentRoutes(r);
    addShopRoutes(r);
    addRewardRoutes(r);
    addSupportRoutes(r);
    return r;
}

// Where a request goes once its host and path are known.
struct Target {
    Service service = Service::Api;
    std::string concrete;  // "GET /order/ord_1" (API paths without "/v1")
    std::string pattern;   // "GET /order/{id}", "GET *" off the API
    std::string apiPath;   // set for API routes
    std::optional<Router::Match> match;
};

}  // namespace

struct Server::Impl {
    ServerOptions options;
    Router router = makeRouter();
    ScriptBook scripts;
    RequestLog log;

    // Guards the pointer `state` and all it leads to. A reset replaces the object, so a pointer or
    // reference into it is good only while this lock is held.
    std::mutex stateMutex;
    std::unique_ptr<State> state = std::make_unique<State>();
    std::function<void(const std::string&, const std::string&)> mailbox;

    // Waiting answers watch these: a reset or a stop ends them.
    std::mutex waitMutex;
    std::condition_variable waitCv;
    std::uint64_t generation = 0;
    bool stopping = false;

    std::unique_ptr<httplib::SSLServer> http;
    std::unique_ptr<ConnectionGuard> guard;
    std::thread thread;
    std::atomic<bool> listenEnded{false};
    int port = 0;

    void handle(const httplib::Request& req, httplib::Response& res, Server& self);
    Target route(const std::string& method, const std::string& host, const std::string& path) const;
    Reply run(Target& target, const httplib::Request& req, const std::string& hostHeader,
              const std::string& host, const Headers& headers);
    Reply runApi(Target& target, const std::string& body, const std::string& hostHeader,
                 const std::string& host, const Headers& headers);
    // The route's handler, or its generated long list when the options ask for one.
    Reply answer(const Router::Match& match, Call& call) const;
    // Waits `delay` (or forever when `delay` is empty); false when a reset, a stop or
    // the client's leaving ended the wait.
    bool wait(std::optional<std::chrono::milliseconds> delay, int fd);
};

// Each empty path is filled in by itself. A certificate and its key have to match, so a caller
// sets both or neither.
Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    if (impl_->options.certPath.empty()) impl_->options.certPath = DEVBACKEND_CERT_PATH;
    if (impl_->options.keyPath.empty()) impl_->options.keyPath = DEVBACKEND_KEY_PATH;
}

Server::~Server() { stop(); }

// What can fail is done on a local `http`, which is moved into place only once the port is bound.
// After a false, `start` can therefore be called again; on a running server it does nothing and
// returns true.
bool Server::start() {
    if (impl_->http) return true;
    // A client that leaves mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    auto http =
        std::make_unique<httplib::SSLServer>(impl_->options.certPath.c_str(), impl_->options.keyPath.c_str());
    if (!http->is_valid()) {
        base::logError(kTag, "cannot load the server certificate " + impl_->options.certPath);
        return false;
    }
    // Hanging and delayed answers hold a thread each; keep room for the rest.
    http->new_task_queue = [] { return new httplib::ThreadPool(64); };
    http->set_keep_alive_max_count(1000);
    http->set_keep_alive_timeout(5);
    http->set_payload_max_length(4 * 1024 * 1024);
    // An answer goes out as headers and body in two writes; without this the
    // client's delayed acknowledgement holds the second one back ~40 ms.
    http->set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        impl_->handle(req, res, *this);
    };
    http->Get(".*", handler);
    http->Post(".*", handler);
    http->Put(".*", handler);
    http->Delete(".*", handler);
    http->Patch(".*", handler);
    http->Options(".*", handler);

    const ServerOptions& o = impl_->options;
    int port = o.port;
    if (port == 0)
        port = http->bind_to_any_port(o.address);
    else if (!http->bind_to_port(o.address, port))
        port = -1;
    if (port <= 0) {
        base::logError(kTag, "cannot bind " + o.address + ":" + std::to_string(o.port));
        return false;
    }
    {
        std::lock_guard lock(impl_->waitMutex);
        // A server started again after `stop` would otherwise end each wait at once.
        impl_->stopping = false;
    }
    // Port and guard are in place before the thread starts, because the first request already
    // reads them.
    impl_->port = port;
    impl_->guard = std::make_unique<ConnectionGuard>(port, defaultConnectionLimits());
    impl_->http = std::move(http);
    impl_->listenEnded = false;
    impl_->thread = std::thread([impl = impl_.get()] {
        impl->http->listen_after_bind();
        impl->listenEnded = true;
    });
    return true;
}

// Does nothing when not started, so the destructor can call it after an explicit stop. The order
// below matters: release the waiting answers, stop the loop, drop the connections, join, and only
// then free the guard and the server that the handlers use.
void Server::stop() {
    if (!impl_->http) return;
    {
        std::lock_guard lock(impl_->waitMutex);
        // `stopping` also turns away waits that begin from now on, which a new generation alone
        // would not.
        impl_->stopping = true;
        ++impl_->generation;
    }
    impl_->waitCv.notify_all();
    // stop() only ends a listen loop that runs: wait for it to start (or to have failed).
    while (!impl_->http->is_running() && !impl_->listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->http->stop();
    // The listen loop waits for its pool threads as it ends, and a thread may still be reading an
    // open connection. Dropping those lets the join below finish without waiting for the clients.
    dropAllConnections(impl_->port);
    impl_->thread.join();
    impl_->guard.reset();
    impl_->http.reset();
}

int Server::port() const { return impl_->port; }

void Server::script(std::string route, Answer answer, std::string host, int times) {
    impl_->scripts.set(std::move(route), std::move(answer), std::move(host), times);
}

std::vector<RecordedRequest> Server::requests() const { return impl_->log.all(); }

// Compares with the pattern, not the path: a DELETE of "/v1/order/42" is found under "DELETE
// /order/{id}", not under "DELETE /order/42". An empty host takes every host.
std::vector<RecordedRequest> Server::requestsTo(std::string_view route, std::string_view host) const {
    std::vector<RecordedRequest> out;
    for (auto& r : impl_->log.all())
        if (r.route == route && (host.empty() || r.host == host)) out.push_back(std::move(r));
    return out;
}

// Leaves the listener and its port alone. Each lock is released before the next is taken, so a
// request handled during the call can find the scripts gone and the old data still there.
void Server::reset() {
    impl_->scripts.clear();
    impl_->log.clear();
    {
        std::lock_guard lock(impl_->stateMutex);
        impl_->state = std::make_unique<State>();
        // Set under the same lock, before a handler can send a code from the new state.
        impl_->state->mailbox = impl_->mailbox;
    }
    {
        std::lock_guard lock(impl_->waitMutex);
        ++impl_->generation;
    }
    impl_->waitCv.notify_all();
}

// `state` takes no lock of its own; `withState` holds it around the call. The mutex is not
// recursive, so a function given to `withState` must not call another method that takes it.
std::mutex& Server::stateMutex() { return impl_->stateMutex; }
State& Server::state() { return *impl_->state; }

void Server::setSeedFile(std::string text) {
    withState([&](State& s) { s.seedFile = std::move(text); });
}

void Server::setRuleSet(const std::string& name, std::string bytes) {
    withState([&](State& s) { s.setRuleSet(name, std::move(bytes)); });
}

std::optional<std::string> Server::lastCode(const std::string& address) {
    return withState([&](State& s) { return s.lastCode(address); });
}

// When a route handler sends a code, the mailbox is called with the state lock held, so the
// callback must not use methods such as `lastCode` that take it.
void Server::setMailbox(std::function<void(const std::string&, const std::string&)> mailbox) {
    withState([&](State& s) {
        impl_->mailbox = mailbox;
        s.mailbox = std::move(mailbox);
    });
}

// With a delay of 120 ms and no interruption it wakes after about 50, 100 and 120 ms and returns
// true. With an empty delay there is no deadline and it can only return false. `waitMutex` is
// released while it sleeps, so many answers can wait at once.
bool Server::Impl::wait(std::optional<std::chrono::milliseconds> delay, int fd) {
    std::unique_lock lock(waitMutex);
    const std::uint64_t startGeneration = generation;
    const auto deadline = std::chrono::steady_clock::now() + delay.value_or(std::chrono::milliseconds(0));
    for (;;) {
        if (stopping || generation != startGeneration) return false;
        const auto now = std::chrono::steady_clock::now();
        if (delay && now >= deadline) return true;
        // Wake now and then to notice a client that gave up.
        auto until = now + std::chrono::milliseconds(50);
        if (delay && deadline < until) until = deadline;
        waitCv.wait_until(lock, until);
        if (peerClosed(fd)) return false;
    }
}

// Splits a request into what scripts, record and handlers need. On an API host "/v1/order/42"
// becomes `apiPath` "/order/42" and, when a route fits, the pattern names "/order/{id}"; "/v1"
// alone becomes "/". For anything else `apiPath` stays empty, which is how `run` tells the two
// apart.
Target Server::Impl::route(const std::string& method, const std::string& host,
                           const std::string& path) const {
    Target t;
    t.service = serviceOf(host);
    if (t.service != Service::Api) {
        t.concrete = method + " " + path;
        // The card processor has one route of its own; the other services answer any path.
        t.pattern = t.service == Service::Cards ? t.concrete : method + " *";
        return t;
    }
    // The slash is part of the test so that "/v1x" is not taken for an API path.
    if (path == kApiPrefix || path.rfind(std::string(kApiPrefix) + "/", 0) == 0) {
        t.apiPath = path.substr(kApiPrefix.size());
        if (t.apiPath.empty()) t.apiPath = "/";
        t.concrete = method + " " + t.apiPath;
        t.match = router.match(method, pathSegments(t.apiPath));
        // Without a route the concrete path serves as the pattern, so a script can still answer it
        // and the record still names it.
        t.pattern = t.match ? t.match->key : t.concrete;
        return t;
    }
    const auto segments = pathSegments(path);
    // Exactly two segments: `run` reads segment 1 without a further check when it sees this
    // pattern.
    if (method == "GET" && segments.size() == 2 && segments[0] == "rules") t.pattern = "GET /rules/{name}";
    t.concrete = method + " " + path;
    if (t.pattern.empty()) t.pattern = t.concrete;
    return t;
}

// Parses the body before taking the lock, so other requests need not wait for that, then holds the
// lock until the handler has built its reply. An empty body is accepted and leaves `json` as a new
// `Call` has it.
Reply Server::Impl::runApi(Target& target, const std::string& body, const std::string& hostHeader,
                           const std::string& host, const Headers& headers) {
    if (!target.match) return fail(404, "Not found", 404);
    Call call;
    call.method = target.concrete.substr(0, target.concrete.find(' '));
    call.path = target.apiPath;
    call.hostHeader = hostHeader;
    call.host = host;
    call.headers = &headers;
    call.params = target.match->params;
    call.port = port;
    if (!body.empty()) {
        auto parsed = base::parseJson(body);
        if (!parsed) return fail(400, "Invalid JSON body", 400);
        if (!parsed->is_object()) return fail(400, "The request body must be a JSON object", 400);
        call.json = std::move(parsed).value();
    }
    std::lock_guard lock(stateMutex);
    call.state = state.get();
    // The bootstrap's sections: each route as this caller would get it, scripts
    // included (looked at, not used up).
    call.section = [&](const std::string& method, const std::string& path) -> std::optional<Reply> {
        Target sub = route(method, host, std::string(kApiPrefix) + path);
        std::optional<Answer> scripted = scripts.find(host, sub.concrete, sub.pattern, false);
        if (scripted && scripted->kind != Answer::Kind::Pass) {
            if (scripted->kind == Answer::Kind::Envelope) return scripted->reply();
            // A drop or a hang has no envelope to embed, so the caller gets no section.
            return std::nullopt;
        }
        if (!sub.match) return std::nullopt;
        Call inner = call;
        inner.method = method;
        inner.path = sub.apiPath;
        inner.params = sub.match->params;
        // The section's route must not see the outer request's body.
        inner.json = Json::object();
        Reply reply = answer(*sub.match, inner);
        if (scripted && scripted->httpStatus > 0) reply.httpStatus = scripted->httpStatus;
        return reply;
    };
    return answer(*target.match, call);
}

Reply Server::Impl::answer(const Router::Match& match, Call& call) const {
    if (options.bulkEntries > 0)
        if (std::optional<Reply> bulk = bulkListAnswer(match.key, call, options.bulkEntries)) return *bulk;
    return (*match.handler)(call);
}

Reply Server::Impl::run(Target& target, const httplib::Request& req, const std::string& hostHeader,
                        const std::string& host, const Headers& headers) {
    const std::string path = target.concrete.substr(target.concrete.find(' ') + 1);
    switch (target.service) {
        case Service::Api:
            if (!target.apiPath.empty()) return runApi(target, req.body, hostHeader, host, headers);
            if (target.pattern == "GET /rules/{name}") {
                std::lock_guard lock(stateMutex);
                return ruleSetAnswer(pathSegments(path)[1], req.get_header_value("If-None-Match"), *state);
            }
            if (target.concrete == "GET /generate_204") return rawReply(204, "", "text/plain");
            return fail(404, "Not found", 404);
        case Service::Trace:
            return traceAnswer(path, req.remote_addr);
        case Service::Signpost:
            return signpostAnswer(path, hostHeader);
        case Service::Raw:
        case Service::Cdn:
        case Service::Mirror: {
            std::lock_guard lock(stateMutex);
            return seedFileAnswer(target.service, path, *state);
        }
        case Service::Cards: {
            std::lock_guard lock(stateMutex);
            return cardProcessorAnswer(req.method, path, req.get_header_value("Authorization"), req.body,
                                       *state);
        }
    }
    return fail(404, "Not found", 404);
}

// The control path is tried first, then come record, script, delay and only at the end the real
// route. Recording before the delay lets a test see a request whose answer still hangs.
void Server::Impl::handle(const httplib::Request& req, httplib::Response& res, Server& self) {
    const std::string hostHeader = req.get_header_value("Host");
    const std::string host = stripPort(hostHeader);
    const std::string& target = req.target.empty() ? req.path : req.target;
    // Without a "?" `q` is npos and the first substr takes everything. The raw target is preferred
    // to `req.path` because it is still percent-encoded, the form in which scripts name a path.
    const auto q = target.find('?');
    const std::string path = target.substr(0, q);
    const std::string query = q == std::string::npos ? "" : target.substr(q + 1);
    const int fd = req.ssl ? SSL_get_fd(req.ssl) : -1;
    // The destructor reports the end of the request on each way out, early returns included.
    struct Busy {
        ConnectionGuard* guard;
        int fd;
        Busy(ConnectionGuard* g, int f) : guard(g), fd(f) {
            if (guard) guard->requestBegan(fd);
        }
        ~Busy() {
            if (guard) guard->requestEnded(fd);
        }
    } busy(guard.get(), fd);

    auto write = [&](const Reply& reply) {
        res.status = reply.httpStatus;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        // An envelope wins over a raw body. An empty 204 gets no content and so no content type;
        // another empty reply still gets its type.
        if (reply.envelope)
            res.set_content(base::dumpJson(*reply.envelope), "application/json");
        else if (!reply.body.empty() || reply.httpStatus != 204)
            res.set_content(reply.body, reply.contentType);
    };

    try {
        // Control routes are the test's own line to the backend: not recorded, not scripted.
        const std::string& token = options.controlToken;
        if (token.size() >= 16 && path.rfind(kControlPrefix, 0) == 0) {
            const std::string rest = path.substr(kControlPrefix.size());
            const std::string given = rest.substr(0, rest.find('/'));
            // The lengths have to agree first, as the comparison reads `token.size()` bytes from
            // both sides. A wrong token falls through and is handled and recorded like an ordinary
            // request.
            if (given.size() == token.size() &&
                CRYPTO_memcmp(given.data(), token.data(), token.size()) == 0) {
                const std::string sub = rest.size() > given.size() ? rest.substr(given.size() + 1) : "";
                write(controlAnswer(self, req.method, sub, query, req.body));
                return;
            }
        }

        Headers headers;
        for (const auto& [name, value] : req.headers)
            if (!isLibraryHeader(name)) headers.emplace_back(name, value);
        Target t = route(req.method, host, path);

        RecordedRequest record;
        record.method = req.method;
        record.path = path;
        record.query = query;
        record.route = t.pattern;
        record.host = host;
        record.headers = headers;
        record.body = req.body;
        log.add(std::move(record));

        // Counts as a use here, even if the client leaves during the delay below and never gets
        // the answer.
        std::optional<Answer> scripted = scripts.find(host, t.concrete, t.pattern, true);
        if (scripted && scripted->delay.count() > 0 && !wait(scripted->delay, fd)) {
            dropConnection(fd);
            return;
        }
        if (scripted && scripted->kind == Answer::Kind::Drop) {
            dropConnection(fd);
            return;
        }
        if (scripted && scripted->kind == Answer::Kind::Hang) {
            wait(std::nullopt, fd);
            dropConnection(fd);
            return;
        }
        if (scripted && scripted->kind != Answer::Kind::Pass) {
            write(scripted->reply());
            return;
        }
        Reply reply = run(t, req, hostHeader, host, headers);
        // A `Pass` script: its delay has been served, and the real reply goes out with the
        // script's status, if above 0, and its headers added.
        if (scripted) {
            if (scripted->httpStatus > 0) reply.httpStatus = scripted->httpStatus;
            for (const auto& h : scripted->headers) reply.headers.push_back(h);
        }
        write(reply);
    } catch (const std::exception& e) {
        base::logError(kTag, std::string("route failed: ") + e.what());
        write(fail(500, "Internal server error", 500));
    }
}

}  // namespace devbackend
