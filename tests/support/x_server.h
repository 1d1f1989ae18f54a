#pragma once
// An X server of its own for a test: Xvfb on a free display number (it picks
// one and tells it through -displayfd), ended with the object.
#include <sys/types.h>

#include <memory>
#include <string>

namespace testsupport {

class XServer {
public:
    // Nullptr when there is no Xvfb on this machine or it does not start.
    static std::unique_ptr<XServer> start(int width = 1440, int height = 900);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

private:
    XServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
    pid_t pid_;
    std::string display_;
};

// The full path of an executable found on PATH, or "".
std::string findOnPath(const std::string& name);

}  // namespace testsupport
