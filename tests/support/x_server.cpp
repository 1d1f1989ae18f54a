/*
 * Starts a private Xvfb process and learns its display number through a pipe. The server writes
 * the number to descriptor 3, and start() waits for that line before it hands out an object. From
 * then on the object owns the process: its destructor ends and reaps it.
 */
#include "tests/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

// The first line written to `fd` within `limit`; "" at the limit or end of file.
std::string readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The deadline is fixed before the loop, so a line arriving in pieces shares one limit. With
    // "9" and then "9\n" the loop reads twice and returns "99".
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) return "";
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return "";
        line.append(buf, std::size_t(n));
    }
    return line.substr(0, line.find('\n'));
}

}  // namespace

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry traditionally means the current directory; it is passed over here.
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

std::unique_ptr<XServer> XServer::start(int width, int height) {
    std::string exe = findOnPath("Xvfb");
    if (exe.empty()) return nullptr;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
    // The write end becomes descriptor 3 of the server, without close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args{exe,    "-displayfd", "3",   "-screen", "0",
                                  screen, "-nolisten",  "tcp", "-noreset"};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns. The list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        return nullptr;
    }
    // The parent has closed its own write end by now, so a server that dies early gives end of
    // file at once instead of using up the 15 seconds.
    const std::string number = readLine(pipeFds[0], std::chrono::seconds(15));
    ::close(pipeFds[0]);
    // No number means no usable display, though the child may still be running, so it is killed
    // and reaped before returning.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return nullptr;
    }
    return std::unique_ptr<XServer>(new XServer(pid, ":" + number));
}

// Waiting after the signal leaves no zombie, and blocks until the server has exited.
XServer::~XServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace testsupport
