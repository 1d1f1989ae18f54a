#include "devbackend/connection.h"

#include <poll.h>
#include <sys/socket.h>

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

}  // namespace devbackend
