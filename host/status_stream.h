#pragma once
// The status event channel: App's one listener, the connection of the profile
// in use that it follows, and the events {"type": "status", "data": text}.
//
//   StatusStream stream(tunnels);
//   stream.open(messenger);
//   connect(&stream, &StatusStream::statusWanted, ...);   // answer with send()
//   stream.observeVPNStatus(profile);
#include <QMetaObject>
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "platform/netext/profile.h"
#include "platform/netext/tunnel_service.h"
#include "platform/toolkit/event_channel.h"

namespace host {

class StatusStream : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kChannelName = "com.dravick.kestrune/status";

    explicit StatusStream(std::shared_ptr<platform::netext::TunnelService> tunnels,
                          QObject* parent = nullptr);
    ~StatusStream() override;

    // Serves the channel on the host's end of `messenger`; a new listener takes
    // the stream over from the one before.
    void open(platform::toolkit::BinaryMessenger& messenger);
    // Removes the channel's handler; the listener hears nothing more.
    void close();

    // Follows the status changes of `profile`'s connection from now on (of none:
    // nothing), in place of those followed before.
    void observeVPNStatus(const std::optional<platform::netext::Profile>& profile);
    // Stops following; true when a connection was followed.
    bool removeObserver();

    // One status event to the listener, when there is one.
    void send(platform::netext::VpnStatus status) const;

signals:
    // A listener arrived, or the followed connection's status changed: the
    // current status should be sent.
    void statusWanted();

private:
    std::shared_ptr<platform::netext::TunnelService> tunnels_;
    std::optional<platform::toolkit::EventChannel> channel_;
    std::optional<platform::toolkit::EventSink> sink_;
    QMetaObject::Connection observer_;
};

}  // namespace host
