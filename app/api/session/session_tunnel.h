#pragma once
// What the session operations need of the tunnel: a sign-in or a new guest
// account goes out with the tunnel down, on a new connection. The tunnel
// notifier implements it.
#include <QCoro/QCoroTask>

namespace app {

class SessionTunnel {
public:
    virtual ~SessionTunnel() = default;

    // The tunnel is up ("STARTED").
    virtual bool tunnelUp() const = 0;
    // Asks the tunnel to stop; answers once the request has been handled, not
    // when the tunnel is down.
    virtual QCoro::Task<void> stopTunnel() = 0;
};

}  // namespace app
