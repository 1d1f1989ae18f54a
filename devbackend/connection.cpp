#include "devbackend/connection.h"

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>

namespace devbackend {

void dropConnection(int fd) {
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

bool peerClosed(int fd) {
    if (fd < 0) return false;
    pollfd p{fd, POLLRDHUP, 0};
    if (poll(&p, 1, 0) < 0) return true;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

namespace {
int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}
}  // namespace

void dropAllConnections(int localPort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        const int f = static_cast<int>(fd);
        // Only the listening socket owns this port, so a connected socket with it as
        // its local port is one the server accepted (a client's local port differs).
        if (getsockname(f, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 || portOf(local) != localPort)
            continue;
        if (getpeername(f, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        shutdown(f, SHUT_RDWR);
    }
    closedir(dir);
}

}  // namespace devbackend
