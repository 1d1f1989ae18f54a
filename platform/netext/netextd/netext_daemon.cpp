/*
 * Serves VPN requests from host processes and runs at most one tunnel session per profile.
 * acceptHosts() wraps each admitted connection in a FrameLink, whose messages go through handle()
 * to answer(); the reply carries the request's id, and only "message" is answered later, from the
 * session's callback. Profiles come from store_, live state from sessions_, and what a run
 * reported from lastErrors_ and appliedSettings_. Session hooks feed these maps and trigger
 * broadcastStatus(), which reads the status afresh through statusOf().
 */
#include "platform/netext/netextd/netext_daemon.h"

#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>

#include "base/base64.h"
#include "base/log.h"
#include "platform/netext/frame_link.h"
#include "platform/netext/netextd/tunnel_session.h"
#include "platform/netext/peer_check.h"
#include "platform/netext/service_paths.h"

namespace platform::netext {

namespace {

using base::Json;

Json failure(const Error& error) { return Json{{"error", toJson(error)}}; }
Json unknownProfile() {
    return failure(serviceError(kConfigurationUnknown, "The configuration was removed"));
}

}  // namespace

NetextDaemon::NetextDaemon(std::string folder, UniqueFd listenFd, QObject* parent)
    : QObject(parent),
      folder_(std::move(folder)),
      listenFd_(std::move(listenFd)),
      store_(profilesPath(folder_)) {
    store_.load();
    acceptNotifier_ = new QSocketNotifier(listenFd_.get(), QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { acceptHosts(); });
    base::logInfo("netextd", "serving " + socketPath(folder_) + " with " +
                                 std::to_string(store_.profiles().size()) + " profile(s)");
}

// Links and sessions are QObject children, deleted by the base destructor after the maps here are
// gone. Neither destructor calls a handler or hook, and it has to stay that way.
NetextDaemon::~NetextDaemon() = default;

void NetextDaemon::acceptHosts() {
    for (;;) {
        UniqueFd fd = acceptUnix(listenFd_.get());
        if (!fd.valid()) return;
        const auto peer = peerCredentials(fd.get());
        if (!peerAllowed(peer, ::geteuid())) {
            base::logWarning("netextd", "refused a connection from uid " +
                                            (peer ? std::to_string(peer->uid) : std::string("unknown")));
            continue;  // closing is the whole answer
        }
        // Counted before this link is added: a process that holds 8 is refused its ninth.
        const auto held = std::count_if(peers_.begin(), peers_.end(),
                                        [&](const auto& entry) { return entry.second.pid == peer->pid; });
        if (static_cast<std::size_t>(held) >= kMaxLinksPerPeer) {
            base::logWarning("netextd", "refused a connection from pid " + std::to_string(peer->pid) +
                                            ": it holds " + std::to_string(held) + " already");
            continue;
        }
        auto* link = new FrameLink(std::move(fd), this);
        QPointer<FrameLink> host(link);
        hosts_.push_back(host);
        Peer& entry = peers_[link];
        entry.pid = peer->pid;
        // Armed per link and cancelled by its first message, even a malformed one. close() doesn't
        // call the closed handler, so the timeout has to call dropHost() itself.
        entry.firstRequest = base::Timers::instance().singleShot(kFirstRequestLimit, link, [this, host] {
            if (!host) return;
            base::logWarning("netextd", "closed a connection that sent no request");
            host->close();
            dropHost(host.data());
        });
        link->onMessage([this, host](const Json& m) {
            if (auto it = peers_.find(host.data()); it != peers_.end()) it->second.firstRequest.cancel();
            handle(host, m);
        });
        link->onClosed([this, host](const std::string&) { dropHost(host.data()); });
    }
}

// Takes the link out of both collections now but deletes it later, because the call can come from
// the link's own closed handler, with its code still on the stack.
void NetextDaemon::dropHost(FrameLink* link) {
    if (!link) return;
    peers_.erase(link);
    std::erase_if(hosts_, [link](const QPointer<FrameLink>& h) { return !h || h.data() == link; });
    link->deleteLater();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a copy; the handler holding it may go first
void NetextDaemon::handle(QPointer<FrameLink> host, const Json& request) {
    if (!request.is_object() || !request.contains("id") || !request.at("id").is_number_integer()) {
        // Answered all the same, so a caller never waits on a request it got wrong.
        Json id = request.is_object() && request.contains("id") ? request.at("id") : Json(nullptr);
        if (host)
            host->send(Json{{"reply", std::move(id)},
                            {"error", toJson(serviceError(kConfigurationInvalid,
                                                          "A request is a map with an integer \"id\""))}});
        return;
    }
    const std::int64_t id = request.at("id").get<std::int64_t>();
    Json reply = answer(host, id, base::JsonReader(request).text("op"), request);
    if (reply.is_null() || !host) return;  // answered later
    // The answer's fields are laid over a success reply: {} leaves {"reply": 7, "error": null},
    // while a failure replaces the null with its error.
    Json out{{"reply", id}, {"error", nullptr}};
    out.update(reply);
    host->send(out);
}

// Returns the fields to merge into the reply, or null when a session's callback will send the
// reply. An unknown "op" gets an error reply and the link stays open.
Json NetextDaemon::answer(const QPointer<FrameLink>& host, std::int64_t id, const std::string& op,
                          const Json& request) {
    base::JsonReader r(request);
    const std::string profileId = r.text("profileId");
    if (op == "loadAll") {
        Json list = Json::array();
        for (const auto& p : store_.profiles()) list.push_back(profileEntry(p));
        return Json{{"profiles", list}};
    }
    if (op == "load") {
        const Profile* p = store_.find(profileId);
        return p ? profileEntry(*p) : unknownProfile();
    }
    if (op == "save") {
        auto profile = profileFromJson(r.object("profile"));
        if (!profile) return failure(serviceError(kConfigurationInvalid, "The configuration is malformed"));
        // An empty id asks for a new profile; an id the store doesn't know is refused rather than
        // added, so a late save can't bring back a removed profile.
        if (!profile->id.empty() && !store_.find(profile->id)) return unknownProfile();
        std::string why;
        if (!store_.save(*profile, &why)) return failure(serviceError(kStorageFailed, why));
        return profileEntry(*profile);
    }
    if (op == "remove") {
        if (!store_.find(profileId)) return unknownProfile();
        if (auto error = remove(profileId)) return failure(*error);
        return Json::object();
    }
    if (op == "start") return start(profileId, request.value("options", Json()));
    if (op == "stop") {
        // Asks for the stop and replies without waiting; the end of the tunnel shows in later
        // status events. With no session there is nothing to do, which counts as success.
        if (auto it = sessions_.find(profileId); it != sessions_.end())
            it->second->stop(StopReason::UserInitiated);
        return Json::object();
    }
    if (op == "message") {
        auto it = sessions_.find(profileId);
        auto bytes = base::base64Decode(r.text("data"));
        if (!bytes) return failure(serviceError(kConfigurationInvalid, "The message is malformed"));
        if (it == sessions_.end()) return failure(serviceError(kNotRunning, "The tunnel is not running"));
        // The host may go before the provider answers, so the callback holds a QPointer and the
        // id, not the request.
        it->second->sendMessage(*bytes, [host, id](Outcome<std::optional<std::string>> outcome) {
            if (!host) return;
            Json out{{"reply", id}, {"error", toJson(outcome.error)}};
            if (outcome.ok() && *outcome.value) out["data"] = base::base64Encode(**outcome.value);
            host->send(out);
        });
        return nullptr;
    }
    if (op == "lastError") {
        auto it = lastErrors_.find(profileId);
        return Json{{"lastError", it == lastErrors_.end() ? Json(nullptr) : toJson(it->second)}};
    }
    if (op == "settings") {
        auto it = appliedSettings_.find(profileId);
        return Json{{"settings", it == appliedSettings_.end() ? Json(nullptr) : toJson(it->second)}};
    }
    if (op == "sleep" || op == "wake") {
        for (auto& [pid, session] : sessions_) op == "sleep" ? session->sleep() : session->wake();
        return Json::object();
    }
    return failure(serviceError(kConfigurationInvalid, "Unknown request: " + op));
}

Json NetextDaemon::start(const std::string& profileId, Json options) {
    const Profile* profile = store_.find(profileId);
    if (!profile) return unknownProfile();
    if (!profile->enabled)
        return failure(serviceError(kConfigurationDisabled, "The configuration is not enabled"));
    if (!profile->protocol)
        return failure(serviceError(kConfigurationInvalid, "The configuration has no tunnel protocol"));
    if (!options.is_null() && !options.is_object())
        return failure(serviceError(kConfigurationInvalid, "Start options must be a map"));
    // A second start succeeds but leaves the running session, and the options it began with, as
    // they are. One on its way down refuses, since its entry stays in sessions_ until its process
    // has ended.
    if (auto it = sessions_.find(profileId); it != sessions_.end()) {
        if (it->second->status() == VpnStatus::Disconnecting)
            return failure(serviceError(kStillStopping, "The tunnel is still stopping"));
        return Json::object();  // already starting or running
    }
    auto executable = providerExecutable(profile->protocol->providerBundleIdentifier);
    if (!executable)
        return failure(serviceError(kProviderUnknown,
                                    "No tunnel provider " + profile->protocol->providerBundleIdentifier));

    // The last run's outcome is cleared only now, so a start refused above leaves it readable.
    lastErrors_.erase(profileId);
    appliedSettings_.erase(profileId);
    auto* session = new TunnelSession(*profile, *executable, this);
    TunnelSession::Hooks hooks;
    hooks.statusChanged = [this, profileId](VpnStatus) { broadcastStatus(profileId); };
    hooks.settingsApplied = [this, profileId](const TunnelNetworkSettings& s) {
        appliedSettings_[profileId] = s;
    };
    // Called from inside the session's own code, so the session is only scheduled for deletion.
    // The error is stored and the entry dropped before the broadcast, which reads the status from
    // the map.
    hooks.ended = [this, profileId, session](std::optional<Error> error) {
        lastErrors_[profileId] = std::move(error);
        if (auto it = sessions_.find(profileId); it != sessions_.end() && it->second == session)
            sessions_.erase(it);
        session->deleteLater();
        broadcastStatus(profileId);
    };
    session->setHooks(std::move(hooks));
    // Hooks and map entry must stand before start(): it sets Connecting, and the broadcast from
    // that hook looks the session up here. Without the entry, hosts would be told Disconnected.
    sessions_[profileId] = session;
    // An error here means that nothing was launched and the ended hook won't run, so the entry is
    // undone by hand. A launch that fails later returns no error and ends through the hook.
    if (auto error = session->start(std::move(options))) {
        sessions_.erase(profileId);
        session->deleteLater();
        broadcastStatus(profileId);
        return failure(*error);
    }
    return Json::object();
}

std::optional<Error> NetextDaemon::remove(const std::string& profileId) {
    std::string why;
    // The store goes first: if the file can't be written, the tunnel runs on, and once the profile
    // is gone statusOf() gives Invalid, even while its session is still stopping.
    if (!store_.remove(profileId, &why)) return serviceError(kStorageFailed, why);
    if (auto it = sessions_.find(profileId); it != sessions_.end())
        it->second->stop(StopReason::ConfigurationRemoved);
    broadcastStatus(profileId);
    return std::nullopt;
}

VpnStatus NetextDaemon::statusOf(const std::string& profileId) const {
    if (!store_.find(profileId)) return VpnStatus::Invalid;
    auto it = sessions_.find(profileId);
    return it == sessions_.end() ? VpnStatus::Disconnected : it->second->status();
}

Json NetextDaemon::profileEntry(const Profile& profile) const {
    return Json{{"profile", toJson(profile)}, {"status", static_cast<int>(statusOf(profile.id))}};
}

void NetextDaemon::broadcastStatus(const std::string& profileId) {
    const Json event{
        {"event", "status"}, {"profileId", profileId}, {"status", static_cast<int>(statusOf(profileId))}};
    for (const auto& host : hosts_)
        if (host) host->send(event);
}

}  // namespace platform::netext
