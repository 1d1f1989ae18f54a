/*
 * Driven by the connection's status, moves log lines from the extension to a file. A running
 * status starts a timer, each tick sends the cursor to the extension, and a valid reply advances
 * the cursor and is appended to the file. The first other status cancels the timer and asks for a
 * last pull, and a stop can add the system's reason. The coroutines share the cursor, busy flag
 * and run number with the timer, and touch them only after testing that the relay still exists.
 */
#include "host/log_relay.h"

#include <QPointer>
#include <fstream>

#include "base/async.h"
#include "base/json.h"
#include "base/time.h"
#include "host/vpn_profile.h"
#include "platform/prefs/data_root.h"

namespace host {

using platform::netext::VpnStatus;

namespace {

constexpr const char* kLogRelayTag = "HostBridge";
constexpr base::Millis kRelayInterval{1000};

// Disconnecting still counts as running, so lines written while the tunnel shuts down are pulled
// too.
bool relayRuns(VpnStatus status) {
    return status == VpnStatus::Connecting || status == VpnStatus::Connected ||
           status == VpnStatus::Reasserting || status == VpnStatus::Disconnecting;
}

}  // namespace

LogRelay::LogRelay(std::shared_ptr<platform::netext::TunnelService> tunnels, const VpnProfile& profile,
                   std::string appGroupId, QObject* parent)
    : QObject(parent), tunnels_(std::move(tunnels)), profile_(profile), appGroupId_(std::move(appGroupId)) {}

// Accepts a reply whole or not at all: {"next": 7, "lines": ["a", "b"]} gives next 7 and two
// lines, while a number among the lines gives nullopt. The caller then leaves its cursor alone, so
// the next pull of the run asks from the same place.
std::optional<LogPullReply> parseLogPullReply(const std::string& bytes) {
    auto parsed = base::parseJson(bytes);
    if (!parsed.ok() || !parsed->is_object()) return std::nullopt;
    const base::Json& reply = *parsed;
    const auto next = reply.find("next");
    if (next == reply.end() || !next->is_number_integer()) return std::nullopt;
    // A number such as 9223372036854775808 also passes the integer test above, but does not fit
    // the signed type it is converted to below.
    if (next->is_number_unsigned() && next->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return std::nullopt;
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

void LogRelay::updateLogRelay(VpnStatus status) {
    if (relayRuns(status)) {
        // An active timer means that the run has already begun, so a change from Connecting to
        // Connected neither resets the cursor nor counts as a new run.
        if (!logRelayTimer_.active()) {
            // Each tunnel run is a new extension process whose lines count from 0:
            // a cursor kept from the previous run would skip the new run's first lines.
            logRelayCursor_ = 0;
            ++logRelayRun_;
            logRelayTimer_ =
                base::Timers::instance().periodic(kRelayInterval, this, [this] { pullProviderLog(); });
            // Fetches the first lines now instead of one interval later. If a pull is still in
            // flight this call does nothing and a later tick takes over.
            pullProviderLog();
        }
    } else {
        if (logRelayTimer_.active()) {
            // The cancelled handle is what lets the next running status begin a new run. The pull
            // after it collects lines written since the last tick.
            logRelayTimer_.cancel();
            pullProviderLog();
        }
        // Relies on the numeric order of VpnStatus: the reason is fetched only when the status
        // before this one ranked at Connecting or above.
        if (status == VpnStatus::Disconnected &&
            logRelayLastStatus_ >= static_cast<int>(VpnStatus::Connecting))
            appendLastDisconnectError();
    }
    // Stored last, because the test above needs the previous status.
    logRelayLastStatus_ = static_cast<int>(status);
}

void LogRelay::pullProviderLog() {
    // Two pulls at once would send the same cursor and could append the same lines twice.
    if (logRelayBusy_) return;
    const auto& profile = profile_.current();
    if (!profile || !profile->protocol) return;
    logRelayBusy_ = true;
    base::spawn(pullProviderLogOnce(profile->id, "log:" + std::to_string(logRelayCursor_), logRelayRun_),
                kLogRelayTag);
}

QCoro::Task<void> LogRelay::pullProviderLogOnce(std::string profileId, std::string message,
                                                std::uint64_t run) {
    QPointer<LogRelay> self(this);
    auto tunnels = tunnels_;
    auto answer = co_await tunnels->sendProviderMessage(std::move(profileId), std::move(message));
    if (!self) co_return;
    // Cleared before the reply is examined, so that a failed or unreadable answer does not block
    // later pulls.
    logRelayBusy_ = false;
    if (!answer.ok() || !answer.value->has_value()) co_return;
    auto reply = parseLogPullReply(**answer.value);
    if (!reply) co_return;
    // The final pull of a run can answer after the next run has begun: its
    // lines are still the old run's, but its cursor is not the new one's.
    if (run == logRelayRun_) logRelayCursor_ = reply->next;
    appendToUserLog(reply->lines);
}

// Joins the lines into one text, each ended by a newline, and appends it in a single write.
// Without a container or an open file the lines are dropped without a log entry.
void LogRelay::appendToUserLog(const std::vector<std::string>& lines) const {
    if (lines.empty()) return;
    const auto dir = platform::containerPath(appGroupId_);
    if (!dir) return;
    std::string text;
    for (const auto& line : lines) text.append(line).push_back('\n');
    std::ofstream out(dir.value() / "debug.log", std::ios::binary | std::ios::app);
    if (!out) return;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void LogRelay::appendLastDisconnectError() {
    const auto& profile = profile_.current();
    if (!profile || !profile->protocol) return;
    base::spawn(appendLastDisconnectErrorOf(profile->id), kLogRelayTag);
}

QCoro::Task<void> LogRelay::appendLastDisconnectErrorOf(std::string profileId) {
    QPointer<LogRelay> self(this);
    auto tunnels = tunnels_;
    auto fetched = co_await tunnels->fetchLastDisconnectError(std::move(profileId));
    if (!self) co_return;
    if (!fetched.ok() || !fetched.value->has_value()) co_return;
    appendToUserLog({"[" + base::localTimeOfDay(base::Timers::instance().wallMs()) +
                     "] [E] Tunnel stopped: " + (*fetched.value)->description});
}

}  // namespace host
