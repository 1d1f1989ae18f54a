#pragma once
// The extension's log relay. Sluiceway keeps its log in a container of its own
// that App cannot read, so while a tunnel runs the host pulls the extension's
// new lines once a second and appends them to App's "debug.log"; when the
// tunnel ends it pulls once more and appends the reason the system gives for
// the stop. Every failure only skips that step.
//
//   LogRelay relay(tunnels, profile, packaging.appGroupId);
//   relay.updateLogRelay(status);   // at every status of the profile's connection
#include <QCoro/QCoroTask>
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/timers.h"
#include "platform/netext/profile.h"
#include "platform/netext/tunnel_service.h"

namespace host {

class VpnProfile;

// The answer of the extension to a log pull ("log:" and a cursor):
// {"next": integer, "lines": [texts]}, oldest line first.
struct LogPullReply {
    std::int64_t next = 0;
    std::vector<std::string> lines;
};

// nullopt unless the bytes are a JSON object with an integer "next" that fits
// in 64 bits and a "lines" list holding only texts.
std::optional<LogPullReply> parseLogPullReply(const std::string& bytes);

class LogRelay : public QObject {
    Q_OBJECT
public:
    // Pulls go to the connection of the profile that `profile` holds at the
    // time; the lines go to "debug.log" in the container of `appGroupId`.
    LogRelay(std::shared_ptr<platform::netext::TunnelService> tunnels, const VpnProfile& profile,
             std::string appGroupId, QObject* parent = nullptr);

    // The relay's step for a status of the connection: a run begins with the
    // first of the statuses of a running tunnel and ends with the first other one.
    void updateLogRelay(platform::netext::VpnStatus status);

private:
    void pullProviderLog();
    QCoro::Task<void> pullProviderLogOnce(std::string profileId, std::string message, std::uint64_t run);
    void appendToUserLog(const std::vector<std::string>& lines) const;
    void appendLastDisconnectError();
    QCoro::Task<void> appendLastDisconnectErrorOf(std::string profileId);

    std::shared_ptr<platform::netext::TunnelService> tunnels_;
    const VpnProfile& profile_;
    std::string appGroupId_;
    // The pull timer exists while a tunnel runs; the cursor is where the next
    // pull asks from; one pull is in flight at most; the run number tells a
    // reply of an earlier run from one of the current.
    base::TimerHandle logRelayTimer_;
    std::int64_t logRelayCursor_ = 0;
    bool logRelayBusy_ = false;
    int logRelayLastStatus_ = 0;
    std::uint64_t logRelayRun_ = 0;
};

}  // namespace host
