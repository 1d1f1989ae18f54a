/*
 * Starts the backend executable, learns its port from the first line it prints and then steers it
 * over HTTPS. The constructor returns only once that port is known; script, requests and reset all
 * go through control, which puts the token in the path. The destructor asks the process to end,
 * then forces it, and reaps it either way.
 */
#include "tests/support/backend/backend_process.h"

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

#include "devbackend/state.h"
#include "tests/support/backend/backend_fixture.h"

extern char** environ;

namespace testsupport {

namespace {

// Reads the first line of `fd` within `limitMs` of real time.
std::string firstLine(int fd, int limitMs) {
    std::string line;
    // The deadline is fixed before the loop, so a line that arrives in pieces cannot stretch the
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // A timeout or a poll error ends the wait, and the caller gets whatever has arrived so
        // far.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    // Drops what was read past the line: "4433\nready" gives "4433". Without a newline find
    // returns npos and the whole text is kept.
    return line.substr(0, line.find('\n'));
}

}  // namespace

BackendProcess::BackendProcess(int port, std::vector<std::string> extraArgs)
    : token_(devbackend::randomHex(16)) {
    int out[2];
    // With O_CLOEXEC the child loses both pipe ends at exec and keeps only the copy that dup2 puts
    // on its standard output.
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the backend process");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string exe = DEVBACKEND_EXECUTABLE;
    std::string portArg = std::to_string(port), tokenFlag = "--control-token", portFlag = "--port";
    // These pointers lead into the local strings, extraArgs and token_, which must stay unchanged
    // until posix_spawn returns.
    std::vector<char*> argv = {exe.data(), portFlag.data(), portArg.data(), tokenFlag.data(), token_.data()};
    for (auto& arg : extraArgs) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before the read: while it is open, a child that dies early
    // gives no end of file and the full 10 s would pass.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + exe);
    }
    const std::string line = firstLine(out[0], 10000);
    // Its later output (the mail it stands in for) goes nowhere: a closed pipe is ignored.
    close(out[0]);
    try {
        // An empty or non-numeric line makes stoi throw; that becomes port 0 and takes the same
        // failure path as a printed 0.
        port_ = std::stoi(line);
    } catch (const std::exception&) {
        port_ = 0;
    }
    if (port_ <= 0) {
        // The destructor does not run when the constructor throws, so the child is killed and
        // reaped here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("the backend process gave no port: '" + line + "'");
    }
}

BackendProcess::~BackendProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // A stop waits for the answers being written; a client that stopped reading one
    // would hold it for good, so the process is killed after 5 s.
    for (int i = 0; i < 500; ++i) {
        // Polls without blocking, 500 rounds of 10 ms, and returns as soon as the child is reaped.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        usleep(10000);
    }
    kill(pid_, SIGKILL);
    // Waiting after SIGKILL collects the exit status, so no zombie is left.
    waitpid(pid_, nullptr, 0);
}

std::string BackendProcess::baseUrl(std::string_view name) const {
    return "https://" + std::string(name) + ":" + std::to_string(port_);
}

devbackend::Json BackendProcess::control(const std::string& method, const std::string& route,
                                         const std::string& body) {
    auto client = httpsClient("127.0.0.1", port_);
    const std::string path = "/_control/" + token_ + "/" + route;
    // A GET ignores `body`, a PUT sends it as raw bytes, and every other method name is sent as a
    // POST with JSON.
    httplib::Result res = method == "GET"   ? client->Get(path.c_str())
                          : method == "PUT" ? client->Put(path.c_str(), body, "application/octet-stream")
                                            : client->Post(path.c_str(), body, "application/json");
    if (!res) throw std::runtime_error("control call failed: " + httplib::to_string(res.error()));
    auto json = base::parseJson(res->body);
    if (!json || !json->is_object()) throw std::runtime_error("control call answered no envelope");
    return std::move(json).value();
}

void BackendProcess::script(const std::string& route, const devbackend::Answer& answer,
                            const std::string& host, int times) {
    devbackend::Json body = devbackend::Json::object();
    body["route"] = route;
    body["host"] = host;
    body["times"] = times;
    body["answer"] = answer.toJson();
    const auto reply = control("POST", "script", base::dumpJson(body));
    // A reply without a "code" reads as -1 and so counts as refused.
    if (reply.value("code", -1) != 0)
        throw std::runtime_error("script refused: " + reply.value("message", ""));
}

std::vector<devbackend::RecordedRequest> BackendProcess::requests() {
    const auto reply = control("GET", "requests");
    std::vector<devbackend::RecordedRequest> out;
    for (const auto& r : reply["data"]["requests"]) {
        devbackend::RecordedRequest req;
        req.seq = r.value("seq", 0);
        req.method = r.value("method", "");
        req.path = r.value("path", "");
        req.query = r.value("query", "");
        req.route = r.value("route", "");
        req.host = r.value("host", "");
        // Each header is a [name, value] pair in an array, which keeps repeated names and their
        // order.
        for (const auto& h : r["headers"])
            req.headers.emplace_back(h[0].get<std::string>(), h[1].get<std::string>());
        req.body = r.value("body", "");
        out.push_back(std::move(req));
    }
    return out;
}

void BackendProcess::reset() { control("POST", "reset"); }

}  // namespace testsupport
