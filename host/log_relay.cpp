// The extension's log relay of HostBridge. Sluiceway keeps its log in a
// container of its own that App cannot read, so while a tunnel runs the host
// pulls the extension's new lines once a second and appends them to App's
// "debug.log"; when the tunnel ends it pulls once more and appends the reason
// the system gives for the stop. Every failure only skips that step.
#include "host/host_bridge.h"

#include "base/async.h"

#include <QPointer>

#include <cstdio>
#include <ctime>
#include <fstream>

namespace host {

using platform::netext::VpnStatus;

namespace {

constexpr const char* kTag = "HostBridge";
constexpr base::Millis kRelayInterval{1000};

bool relayRuns(VpnStatus status) {
    return status == VpnStatus::Connecting || status == VpnStatus::Connected || status == VpnStatus::Reasserting ||
           status == VpnStatus::Disconnecting;
}

// "HH:mm:ss.SSS" in the process's time zone, the time form of the extension's own lines.
std::string relayTimestamp() {
    const std::int64_t ms = base::Timers::instance().wallMs();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

}  // namespace

std::optional<LogPullReply> parseLogPullReply(const std::string& bytes) {
    auto parsed = base::parseJson(bytes);
    if (!parsed.ok() || !parsed->is_object()) return std::nullopt;
    const base::Json& reply = *parsed;
    const auto next = reply.find("next");
    if (next == reply.end() || !next->is_number_integer()) return std::nullopt;
    if (next->is_number_unsigned() && next->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
    const auto lines = reply.find("lines");
    if (lines == reply.end() || !lines->is_array()) return std::nullopt;
    LogPullReply out;
    out.next = next->get<std::int64_t>();
    out.lines.reserve(lines->size());
    for (const auto& line : *lines) {
        if (!line.is_string()) return std::nullopt;
        out.lines.push_back(line.get<std::string>());
    }
    return out;
}

void HostBridge::updateLogRelay(VpnStatus status) {
    if (!packaging().systemExtension) return;
    if (relayRuns(status)) {
        if (!logRelayTimer_.active()) {
            // Each tunnel run is a new extension process whose lines count from 0:
            // a cursor kept from the previous run would skip the new run's first lines.
            logRelayCursor_ = 0;
            ++logRelayRun_;
            logRelayTimer_ = base::Timers::instance().periodic(kRelayInterval, this, [this] { pullProviderLog(); });
            pullProviderLog();
        }
    } else {
        if (logRelayTimer_.active()) {
            logRelayTimer_.cancel();
            pullProviderLog();
        }
        if (status == VpnStatus::Disconnected && logRelayLastStatus_ >= static_cast<int>(VpnStatus::Connecting))
            appendLastDisconnectError();
    }
    logRelayLastStatus_ = static_cast<int>(status);
}

void HostBridge::pullProviderLog() {
    if (logRelayBusy_) return;
    if (!vpnManager_ || !vpnManager_->protocol) return;
    logRelayBusy_ = true;
    base::spawn(pullProviderLogOnce(vpnManager_->id, "log:" + std::to_string(logRelayCursor_), logRelayRun_), kTag);
}

QCoro::Task<void> HostBridge::pullProviderLogOnce(std::string profileId, std::string message, std::uint64_t run) {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    auto answer = co_await tunnels->sendProviderMessage(std::move(profileId), std::move(message));
    if (!self) co_return;
    logRelayBusy_ = false;
    if (!answer.ok() || !answer.value->has_value()) co_return;
    auto reply = parseLogPullReply(**answer.value);
    if (!reply) co_return;
    // The final pull of a run can answer after the next run has begun: its
    // lines are still the old run's, but its cursor is not the new one's.
    if (run == logRelayRun_) logRelayCursor_ = reply->next;
    appendToUserLog(reply->lines);
}

void HostBridge::appendToUserLog(const std::vector<std::string>& lines) const {
    if (lines.empty()) return;
    const auto dir = container();
    if (!dir) return;
    std::string text;
    for (const auto& line : lines) text.append(line).push_back('\n');
    std::ofstream out(*dir / "debug.log", std::ios::binary | std::ios::app);
    if (!out) return;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void HostBridge::appendLastDisconnectError() {
    if (!vpnManager_ || !vpnManager_->protocol) return;
    base::spawn(appendLastDisconnectErrorOf(vpnManager_->id), kTag);
}

QCoro::Task<void> HostBridge::appendLastDisconnectErrorOf(std::string profileId) {
    QPointer<HostBridge> self(this);
    auto tunnels = tunnels_;
    auto fetched = co_await tunnels->fetchLastDisconnectError(std::move(profileId));
    if (!self) co_return;
    if (!fetched.ok() || !fetched.value->has_value()) co_return;
    appendToUserLog({"[" + relayTimestamp() + "] [E] Tunnel stopped: " + (*fetched.value)->description});
}

}  // namespace host
