/*
 * Reads the credentials of a Unix socket's peer from the kernel and compares the peer's user id
 * with a given one.
 */
#include "platform/netext/peer_check.h"

#include <sys/socket.h>

namespace platform::netext {

std::optional<PeerCredentials> peerCredentials(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // An answer of unexpected size counts as unknown.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return std::nullopt;
    return PeerCredentials{cred.pid, cred.uid, cred.gid};
}

bool peerAllowed(const std::optional<PeerCredentials>& peer, uid_t ownUid) {
    return peer && peer->uid == ownUid;
}

}  // namespace platform::netext
