#pragma once
// Thin POSIX helpers for the netext links: owned descriptors, Unix stream
// sockets, socket pairs and descriptor passing (SCM_RIGHTS).
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::netext {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Every descriptor made here is close-on-exec; `nonBlocking` sets O_NONBLOCK.
UniqueFd listenUnix(const std::string& path, std::string* error);
UniqueFd connectUnix(const std::string& path, std::string* error);
UniqueFd acceptUnix(int listenFd);
bool socketPair(UniqueFd& a, UniqueFd& b, std::string* error);
bool setNonBlocking(int fd, bool on);

// One send of up to `size` bytes (MSG_NOSIGNAL), with `passFd` attached when it
// is not -1. Returns the bytes sent, or -1 with errno set.
ssize_t sendSome(int fd, const char* data, std::size_t size, int passFd);
// One receive; descriptors that came along are appended to `fds`. Returns the
// bytes read (0 at end of stream), or -1 with errno set.
ssize_t receiveSome(int fd, char* data, std::size_t size, std::vector<UniqueFd>& fds);

// Creates `path` (and missing parents) as a folder only its owner can use, or
// checks that an existing one is ours and closed to others. False with a reason otherwise.
bool ensurePrivateFolder(const std::string& path, std::string* error);

}  // namespace platform::netext
