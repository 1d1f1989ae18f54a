#pragma once
// netextd's service: accepts hosts of its own user on the socket, answers their
// requests from the profile store and the running sessions, and tells every
// host of every status change.
#include <QObject>
#include <QPointer>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/timers.h"
#include "platform/netext/error.h"
#include "platform/netext/netextd/profile_store.h"
#include "platform/netext/network_settings.h"
#include "platform/netext/unix_socket.h"

class QSocketNotifier;

namespace platform::netext {

class FrameLink;
class TunnelSession;

class NetextDaemon : public QObject {
    Q_OBJECT
public:
    // Links one process may hold open at once: a flood from one peer must not
    // crowd out the hosts.
    static constexpr std::size_t kMaxLinksPerPeer = 8;
    // A link that sends no request within this time is closed.
    static constexpr base::Millis kFirstRequestLimit{5000};

    NetextDaemon(std::string folder, UniqueFd listenFd, QObject* parent = nullptr);
    ~NetextDaemon() override;

private:
    struct Peer {
        pid_t pid = 0;
        base::TimerHandle firstRequest;
    };

    void acceptHosts();
    void dropHost(FrameLink* link);
    void handle(QPointer<FrameLink> host, const base::Json& request);
    base::Json answer(const QPointer<FrameLink>& host, std::int64_t id, const std::string& op,
                      const base::Json& request);
    base::Json start(const std::string& profileId, base::Json options);
    std::optional<Error> remove(const std::string& profileId);
    void broadcastStatus(const std::string& profileId);
    VpnStatus statusOf(const std::string& profileId) const;
    base::Json profileEntry(const Profile& profile) const;

    std::string folder_;
    UniqueFd listenFd_;
    QSocketNotifier* acceptNotifier_ = nullptr;
    ProfileStore store_;
    std::vector<QPointer<FrameLink>> hosts_;
    std::map<FrameLink*, Peer> peers_;
    std::map<std::string, TunnelSession*> sessions_;
    std::map<std::string, std::optional<Error>> lastErrors_;
    std::map<std::string, TunnelNetworkSettings> appliedSettings_;
};

}  // namespace platform::netext
