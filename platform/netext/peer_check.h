#pragma once
// Who is on the other end of a Unix socket, and whether netextd talks to it.
#include <sys/types.h>

#include <optional>

namespace platform::netext {

struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// SO_PEERCRED of a connected socket: the credentials the peer had when it connected.
std::optional<PeerCredentials> peerCredentials(int fd);

// Only the service's own user may talk to it; unknown credentials are refused.
bool peerAllowed(const std::optional<PeerCredentials>& peer, uid_t ownUid);

}  // namespace platform::netext
