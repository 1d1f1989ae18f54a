/*
 * Wraps Unix stream sockets: listening, connecting, accepting, pairs, and moving bytes with
 * descriptors alongside. New descriptors are made close-on-exec, so a launched program does not
 * inherit them by accident, and go straight into a UniqueFd or, for a pair, into two. Failures
 * come back as an invalid UniqueFd, false or a negative count, with a text where the caller passed
 * a non-null error. ensurePrivateFolder() prepares a folder that only its owner can enter.
 */
#include "platform/netext/unix_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::netext {

namespace {

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool fillAddress(const std::string& path, sockaddr_un& addr, std::string* error) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // sun_path holds 108 bytes on Linux including the terminating zero, so 107 characters fit and
    // 108 are refused rather than cut.
    if (path.size() >= sizeof addr.sun_path) {
        if (error) *error = "socket path too long: " + path;
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

void UniqueFd::reset(int fd) {
    // The old descriptor is closed first, so fd must not be the one already held.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool setNonBlocking(int fd, bool on) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    // Only this bit changes. The flags belong to the open file description, so duplicates of fd
    // see the change too.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

UniqueFd listenUnix(const std::string& path, std::string* error) {
    sockaddr_un addr;
    if (!fillAddress(path, addr, error)) return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.valid()) {
        if (error) *error = errnoText("socket");
        return {};
    }
    // The folder is owner-only already; the mode keeps the socket so if it is ever moved.
    const mode_t old = ::umask(0077);
    // bind() creates the socket file and fails when the path already exists, so a leftover socket
    // has to be removed before this call.
    const int bound = ::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (bound != 0 || ::listen(fd.get(), 16) != 0) {
        if (error) *error = errnoText("bind/listen");
        return {};
    }
    return fd;
}

UniqueFd connectUnix(const std::string& path, std::string* error) {
    sockaddr_un addr;
    if (!fillAddress(path, addr, error)) return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) {
        if (error) *error = errnoText("socket");
        return {};
    }
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (error) *error = errnoText("connect");
        return {};
    }
    return fd;
}

// A failure, such as no connection waiting on a non-blocking listener, gives an invalid
// descriptor. On Linux the accepted socket is blocking even when the listener is not.
UniqueFd acceptUnix(int listenFd) { return UniqueFd(::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC)); }

bool socketPair(UniqueFd& a, UniqueFd& b, std::string* error) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        if (error) *error = errnoText("socketpair");
        return false;
    }
    a.reset(fds[0]);
    b.reset(fds[1]);
    return true;
}

ssize_t sendSome(int fd, const char* data, std::size_t size, int passFd) {
    iovec iov{const_cast<char*>(data), size};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    // The descriptor travels as ancillary data beside at least one byte of the stream. The
    // receiver gets a duplicate, so the caller still owns passFd.
    if (passFd >= 0) {
        std::memset(control, 0, sizeof control);
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &passFd, sizeof(int));
    }
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE, which by
        // default ends the process.
        n = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t receiveSome(int fd, char* data, std::size_t size, std::vector<UniqueFd>& fds) {
    iovec iov{data, size};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do {
        n = ::recvmsg(fd, &msg, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return n;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // cmsg_len counts the header as well as the data: for two 4-byte descriptors, CMSG_LEN(8)
        // - CMSG_LEN(0) is 8, and 8 / 4 gives 2.
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int passed;
            std::memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
            fds.emplace_back(passed);
        }
    }
    return n;
}

bool ensurePrivateFolder(const std::string& path, std::string* error) {
    for (std::size_t pos = 1; pos != std::string::npos;) {
        // Creates one level per round: "/a/b/c" tries "/a", then "/a/b", then the whole path,
        // where npos ends the loop. Only that last level gets 0700.
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), pos == std::string::npos ? 0700 : 0755) != 0 && errno != EEXIST) {
            if (error) *error = errnoText(("mkdir " + part).c_str());
            return false;
        }
    }
    struct stat st;
    // EEXIST was accepted above, so what stands at the path is checked here; lstat() does not
    // follow a link at its end, so one is refused.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = "not a folder: " + path;
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        if (error) *error = "folder belongs to another user: " + path;
        return false;
    }
    // Ours but opened up (e.g. made by an older run with another umask): close it again.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        if (error) *error = errnoText(("chmod " + path).c_str());
        return false;
    }
    return true;
}

}  // namespace platform::netext
