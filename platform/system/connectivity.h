#pragma once
// The connectivity source: which kinds of connection the machine has right now.
// Qt's network information reports only a transport guess and cannot list the
// kinds, so App asks this interface; tests install the fake.
#include "base/result.h"

#include <memory>
#include <vector>

namespace platform {

enum class ConnectionKind { wifi, ethernet, cellular, vpn, bluetooth, satellite, other, none };

class ConnectivitySource {
public:
    virtual ~ConnectivitySource() = default;
    // The kinds in use, the main one first; {none} (or empty) when offline. A
    // failure means the source could not tell.
    virtual base::Result<std::vector<ConnectionKind>> currentConnections() = 0;
};

// The system's source: the interfaces that are up and running, loopback left out.
class SystemConnectivity : public ConnectivitySource {
public:
    base::Result<std::vector<ConnectionKind>> currentConnections() override;
};

// The process-wide source (the system's unless a test installed another).
ConnectivitySource& connectivitySource();
// nullptr goes back to the system's source.
void setConnectivitySource(std::shared_ptr<ConnectivitySource> source);

}  // namespace platform
