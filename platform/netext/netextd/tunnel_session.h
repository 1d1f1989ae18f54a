#pragma once
// One run of a tunnel: the extension process netextd launched for a start, its
// link (the extension's end of a socket pair, inherited as descriptor 3), the
// tunnel descriptor handed to it, and the status from Connecting to Disconnected.
//
// The session ends when the extension process has ended; a closed link alone
// moves it to Disconnecting and gives the process a grace period before it is
// killed, so no run lingers for ever.
#include <QObject>
#include <functional>
#include <map>
#include <optional>

#include "base/timers.h"
#include "platform/netext/error.h"
#include "platform/netext/network_settings.h"
#include "platform/netext/profile.h"
#include "platform/netext/unix_socket.h"

class QProcess;

namespace platform::netext {

class FrameLink;

class TunnelSession : public QObject {
    Q_OBJECT
public:
    using MessageAnswer = std::function<void(Outcome<std::optional<std::string>>)>;
    struct Hooks {
        std::function<void(VpnStatus)> statusChanged;
        std::function<void(const TunnelNetworkSettings&)> settingsApplied;
        // The run is over; `lastError` is why, nullopt after a clean stop.
        std::function<void(std::optional<Error> lastError)> ended;
    };

    TunnelSession(Profile profile, std::string executable, QObject* parent = nullptr);
    ~TunnelSession() override;
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Launches the extension and sends it the start; an error when it cannot be launched.
    std::optional<Error> start(base::Json options);
    void stop(StopReason reason);
    void sleep();
    void wake();
    void sendMessage(const std::string& bytes, MessageAnswer answer);

    VpnStatus status() const { return status_; }
    bool ended() const { return ended_; }

private:
    void received(const base::Json& message);
    void applySettings(std::int64_t id, const base::Json& settings);
    void startAnswered(const base::Json& reply);
    void linkClosed();
    void processEnded();
    void setStatus(VpnStatus status);
    std::int64_t send(base::Json message, std::function<void(const base::Json*)> onReply);

    Profile profile_;
    std::string executable_;
    Hooks hooks_;
    VpnStatus status_ = VpnStatus::Disconnected;
    QProcess* process_ = nullptr;
    FrameLink* link_ = nullptr;
    UniqueFd tunnelEnd_;  // netextd's end of the tunnel descriptor pair
    std::map<std::int64_t, std::function<void(const base::Json*)>> pending_;  // null reply: link closed
    std::int64_t nextId_ = 1;
    bool stopping_ = false;
    std::optional<Error> endError_;
    base::TimerHandle killTimer_;
    bool ended_ = false;
};

}  // namespace platform::netext
