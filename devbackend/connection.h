#pragma once
// The socket under a request. A dropped connection must close it before any byte
// is answered, and a hanging answer must notice when its client went away.
namespace devbackend {

// Closes both directions; the library's own write then fails and it lets go.
void dropConnection(int fd);
// The peer closed its side (or the socket failed).
bool peerClosed(int fd);
// Closes every accepted connection of the server listening on `localPort`, so that
// threads waiting for a kept-alive connection's next request let go at once.
void dropAllConnections(int localPort);

}  // namespace devbackend
