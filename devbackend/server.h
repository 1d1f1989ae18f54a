#pragma once
// The development backend: HTTPS on loopback with the build's development
// certificate, the API under "/v1" and the discovery services on their own host
// names, scriptable per route and recording every request.
//
//   devbackend::Server server;            // 127.0.0.1, a free port
//   server.start();
//   server.script("GET /member", devbackend::Answer::envelope(401, "Unauthorized"));
//   server.script("GET *", devbackend::Answer::drop(), devbackend::rawHost(), 1);
//   ... requests ...
//   server.requestsTo("GET /member");
//   server.reset();
//
// Handlers run on the server's own threads; every public operation may be called
// from any thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devbackend/answer.h"
#include "devbackend/request_log.h"
#include "devbackend/state.h"

namespace devbackend {

struct ServerOptions {
    std::string address = "127.0.0.1";
    int port = 0;          // 0: any free port
    std::string certPath;  // "": the certificate made at build time
    std::string keyPath;
    // Non-empty (at least 16 characters): control routes under "/_control/<token>/"
    // on every host, for a backend run as its own process.
    std::string controlToken;
    // Development only, for the list benchmark: above 0, the list routes answer this
    // many generated entries (devbackend/bulk_entries.h) in place of the user's data.
    int bulkEntries = 0;
};

class Server {
public:
    explicit Server(ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and serves on a thread of its own; once it returns true, connections are
    // accepted. False when the certificate cannot be loaded or the port bound.
    bool start();
    // Ends waiting and hanging answers (their connections drop) and joins the threads.
    void stop();
    int port() const;

    // Scripted answers. `route` is "METHOD /path" as the API names it (without "/v1":
    // "GET /member", "DELETE /order/{id}", or a concrete path as sent, still
    // percent-encoded: "POST /notices/a%20b/read"), for other hosts "METHOD /path"
    // as requested, or "GET *" for every path of that host. `host` "" matches every
    // host. `times` 0: until reset; n: the next n calls.
    void script(std::string route, Answer answer, std::string host = "", int times = 0);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(std::string_view route, std::string_view host = "") const;

    // Scripts, record and data back to the start; waiting answers end.
    void reset();

    // The backend's data, under its lock.
    template <typename F>
    auto withState(F&& f) {
        std::lock_guard lock(stateMutex());
        return f(state());
    }
    void setSeedFile(std::string text);
    void setRuleSet(const std::string& name, std::string bytes);
    // The last verification code "sent" to an e-mail address.
    std::optional<std::string> lastCode(const std::string& address);
    // Told every code sent (the executable prints them: it stands in for the mail).
    void setMailbox(std::function<void(const std::string& address, const std::string& code)> mailbox);

private:
    struct Impl;
    std::mutex& stateMutex();
    State& state();
    std::unique_ptr<Impl> impl_;
};

}  // namespace devbackend
