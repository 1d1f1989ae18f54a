#pragma once
// The socket under a request. A dropped connection must close it before any byte
// is answered, and a hanging answer must notice when its client went away.
namespace devbackend {

// Closes both directions; the library's own write then fails and it lets go.
void dropConnection(int fd);
// The peer closed its side (or the socket failed).
bool peerClosed(int fd);

}  // namespace devbackend
