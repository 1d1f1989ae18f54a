/*
 * Talks to the driver over a Unix stream socket, one request at a time. The named operations build
 * a small JSON object and pass it to request(), which sends the line, collects bytes in a buffer
 * until a newline arrives and parses what came before it. connect() has to succeed first, and
 * again after an I/O failure, because request() then closes the socket.
 */
#include "tests/e2e/window_driver_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace e2e {

using base::Json;
using Clock = std::chrono::steady_clock;

namespace {
Json failure(std::string error) { return Json{{"ok", false}, {"error", std::move(error)}}; }
}  // namespace

WindowDriverClient::~WindowDriverClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool WindowDriverClient::connect() {
    if (fd_ >= 0) return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_.string();
    // The path needs room for its terminating zero, so one that exactly fills sun_path is refused
    // as well.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    buffer_.clear();
    return true;
}

Json WindowDriverClient::request(const Json& request, std::chrono::milliseconds limit) {
    // Closing on failure keeps request and reply in step: a reply arriving after its time limit
    // could otherwise be read as the answer to the next request.
    const auto fail = [this](std::string error) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        last_ = failure(std::move(error));
        return last_;
    };
    if (fd_ < 0) return fail("not connected");
    const std::string line = base::dumpJson(request) + "\n";
    // send() may take only part of the line, so the loop goes on from what was sent. MSG_NOSIGNAL
    // turns a closed peer into an error return instead of a SIGPIPE that would end the test
    // process.
    for (std::size_t sent = 0; sent < line.size();) {
        const ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return fail("the driver closed the connection");
        sent += std::size_t(n);
    }
    // The deadline is fixed once, after sending, so a reply trickling in piece by piece cannot
    // stretch the limit.
    const auto deadline = Clock::now() + limit;
    std::size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) return fail("no reply in time");
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return fail("the driver closed the connection");
        buffer_.append(chunk, std::size_t(n));
    }
    // The view points into buffer_, so parsing comes before the erase. Bytes behind the newline
    // stay for the next call.
    auto reply = base::parseJson(std::string_view(buffer_).substr(0, end));
    buffer_.erase(0, end + 1);
    if (!reply || !reply->is_object()) return fail("a reply that is not a JSON object");
    last_ = std::move(reply).value();
    return last_;
}

Json WindowDriverClient::list(const std::string& root) {
    Json r{{"op", "list"}};
    if (!root.empty()) r["root"] = root;
    return request(r);
}

Json WindowDriverClient::get(const std::string& name, const std::vector<std::string>& properties) {
    Json r{{"op", "get"}, {"name", name}};
    if (!properties.empty()) r["properties"] = properties;
    const Json reply = request(r);
    // A refusal gives an empty object, which lets callers use value() with their own default and
    // no separate check.
    return reply.value("ok", false) && reply["item"].is_object() ? reply["item"] : Json::object();
}

bool WindowDriverClient::visible(const std::string& name) { return get(name).value("visible", false); }

bool WindowDriverClient::click(const std::string& name) {
    return request(Json{{"op", "click"}, {"name", name}}).value("ok", false);
}

bool WindowDriverClient::press(const std::string& name) {
    return request(Json{{"op", "press"}, {"name", name}}).value("ok", false);
}

bool WindowDriverClient::release() { return request(Json{{"op", "release"}}).value("ok", false); }

bool WindowDriverClient::type(const std::string& text) {
    return request(Json{{"op", "type"}, {"text", text}}).value("ok", false);
}

bool WindowDriverClient::scroll(const std::string& name, int steps) {
    return request(Json{{"op", "scroll"}, {"name", name}, {"steps", steps}}).value("ok", false);
}

// A picture gets 60 seconds instead of the usual 30.
bool WindowDriverClient::screenshot(const std::filesystem::path& path) {
    return request(Json{{"op", "screenshot"}, {"path", path.string()}}, std::chrono::seconds(60))
        .value("ok", false);
}

// This only sends the request; the test's own descriptor stays open until the destructor or a
// failed request closes it.
bool WindowDriverClient::close() { return request(Json{{"op", "close"}}).value("ok", false); }

}  // namespace e2e
