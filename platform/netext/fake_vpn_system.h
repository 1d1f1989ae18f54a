#pragma once
// The in-process fake of the system VPN service: the profiles, connections and
// the extension's behaviour that several FakeTunnelService hosts share. No
// processes; every outcome is scripted, and every change happens on the Qt
// event loop in a fixed order (a start: Connecting, then on a later turn
// Connected or Disconnected; a stop: Disconnecting, then Disconnected).
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/netext/error.h"
#include "platform/netext/profile.h"

namespace platform::netext {

enum class FakeOperation { LoadAll, Load, Save, Remove, Start, Message, LastError };

class FakeVpnSystem : public QObject {
    Q_OBJECT
public:
    struct StartRecord {
        std::string profileId;
        base::Json options;
        Profile profile;  // as stored when the start came
    };
    struct StopRecord {
        std::string profileId;
        StopReason reason;
    };
    using MessageHandler =
        std::function<std::optional<std::string>(const std::string& profileId, const std::string&)>;

    // --- scripts
    // The next call of `op` answers `error` (once per call to failNext).
    void failNext(FakeOperation op, Error error);
    // How the extension answers the following starts: nullopt connects, an error
    // ends the tunnel with it as the last disconnect error.
    void setStartOutcome(std::optional<Error> error) { startOutcome_ = std::move(error); }
    // When false, a started tunnel stays Connecting until completeStart().
    void setAutoConnect(bool on) { autoConnect_ = on; }
    void completeStart(const std::string& profileId, std::optional<Error> error);
    // The extension's answers to provider messages (default: no reply).
    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
    // The extension ends by itself (it cancelled with `error`, or crashed).
    void endTunnel(const std::string& profileId, std::optional<Error> error);
    // Forces a status, with its notification.
    void setStatus(const std::string& profileId, VpnStatus status);

    // --- what happened
    const std::vector<StartRecord>& starts() const { return starts_; }
    const std::vector<StopRecord>& stops() const { return stops_; }
    const std::vector<std::pair<std::string, std::string>>& messages() const { return messages_; }
    std::vector<Profile>& profiles() { return profiles_; }

    // --- the service, used by FakeTunnelService
    std::optional<Error> takeFailure(FakeOperation op);
    VpnStatus status(const std::string& profileId) const;
    const Profile* find(const std::string& profileId) const;
    Outcome<Profile> save(Profile profile);
    void remove(const std::string& profileId);
    std::optional<Error> start(const std::string& profileId, base::Json options);
    void stop(const std::string& profileId, StopReason reason);
    Outcome<std::optional<std::string>> message(const std::string& profileId, const std::string& bytes);
    std::optional<Error> lastError(const std::string& profileId) const;

signals:
    void statusChanged(const QString& profileId);

private:
    void change(const std::string& profileId, VpnStatus status);
    void later(std::function<void()> step);
    bool running(const std::string& profileId) const;

    std::vector<Profile> profiles_;
    std::map<std::string, VpnStatus> statuses_;
    std::map<std::string, std::optional<Error>> lastErrors_;
    std::map<FakeOperation, std::vector<Error>> failures_;
    std::optional<Error> startOutcome_;
    bool autoConnect_ = true;
    MessageHandler messageHandler_;
    std::vector<StartRecord> starts_;
    std::vector<StopRecord> stops_;
    std::vector<std::pair<std::string, std::string>> messages_;
    int nextId_ = 1;
};

}  // namespace platform::netext
