#pragma once
// The test's end of Kestrune's driver socket: one JSON request per line,
// one reply per line, each within a real-time limit. An I/O failure answers
// {"ok":false,"error":...} like a refusal does, so callers check one thing.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/json.h"

namespace e2e {

class WindowDriverClient {
public:
    explicit WindowDriverClient(std::filesystem::path socket) : socket_(std::move(socket)) {}
    ~WindowDriverClient();
    WindowDriverClient(const WindowDriverClient&) = delete;
    WindowDriverClient& operator=(const WindowDriverClient&) = delete;

    // One attempt; true once connected.
    bool connect();
    bool connected() const { return fd_ >= 0; }
    base::Json request(const base::Json& request, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // The last reply, for failure messages.
    const base::Json& last() const { return last_; }

    // {"ok":..,"items":[..]} of the named objects, under `root` when given.
    base::Json list(const std::string& root = "");
    // The object's fields, or an empty object when it is not there.
    base::Json get(const std::string& name, const std::vector<std::string>& properties = {});
    bool visible(const std::string& name);
    bool click(const std::string& name);
    // Holds the mouse down on the item until release(): a long press.
    bool press(const std::string& name);
    bool release();
    // Types into the focused item.
    bool type(const std::string& text);
    // Turns the mouse wheel over the item: positive `steps` show more of what lies below.
    bool scroll(const std::string& name, int steps);
    bool screenshot(const std::filesystem::path& path);
    bool close();

private:
    std::filesystem::path socket_;
    int fd_ = -1;
    std::string buffer_;
    base::Json last_;
};

}  // namespace e2e
