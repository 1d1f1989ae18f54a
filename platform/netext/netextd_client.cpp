/*
 * Turns a host's tunnel calls into JSON requests to netextd and hands back the answers. request()
 * connects to netextd, launching it if needed, files a Pending under a fresh id, sends the message
 * and waits. received() resolves that Pending when the reply with its id comes; if the link closes
 * first, linkClosed() fails it. Status numbers arrive in events and in the answers to load and
 * save, and go through setStatus(), which signals a first or changed status. Coroutines can
 * outlive the client, so one that needs members after a wait first checks a QPointer.
 */
#include "platform/netext/netextd_client.h"

#include <unistd.h>

#include <QPointer>

#include "base/base64.h"
#include "base/log.h"
#include "kestrune/settings.h"
#include "platform/netext/frame_link.h"
#include "platform/netext/peer_check.h"
#include "platform/netext/promise.h"
#include "platform/netext/service_paths.h"
#include "platform/netext/unix_socket.h"

namespace platform::netext {

namespace {

using base::Json;

Error closedError() { return serviceError(kConnectionFailed, "The connection to netextd closed"); }

// Carries the same code as closedError(), so a caller can tell the two apart only by the text.
Error malformed() { return serviceError(kConnectionFailed, "netextd sent a malformed answer"); }

VpnStatus statusIn(const Json& message) {
    return statusFromNumber(base::JsonReader(message).integer("status"));
}

}  // namespace

// Owned by both pending_ and the waiting request(), so the promise still exists for the coroutine
// after received() has taken the entry out of the map.
struct NetextdClient::Pending {
    Promise<Outcome<Json>> promise;
};

NetextdClient::NetextdClient() : NetextdClient(Options{}) {}

NetextdClient::NetextdClient(Options options, QObject* parent)
    : TunnelService(parent), options_(std::move(options)) {
    if (options_.netextdExecutable.empty()) options_.netextdExecutable = settings::kNetextdExecutable;
    // Must come before folder_ is worked out: with test hooks off, a folder passed in Options is
    // dropped here and the line below falls back to the default folder.
    if (!testHooksEnabled()) {
        options_.folder.clear();
        options_.providerExecutable.clear();
    }
    folder_ = options_.folder.empty() ? defaultServiceFolder() : options_.folder;
}

NetextdClient::~NetextdClient() {
    // Coroutines still waiting wake up with an error and find this client gone.
    auto pending = std::move(pending_);
    for (auto& [id, p] : pending) p->promise.resolve(Outcome<Json>::failure(closedError()));
}

QCoro::Task<std::optional<Error>> NetextdClient::ensureConnected() {
    if (link_ && link_->isOpen()) co_return std::nullopt;
    // Callers that come while a connection is being made share it.
    if (!connecting_.valid() || connecting_.done())
        connecting_ = base::Shared<std::optional<Error>>(connectToService());
    // The coroutine waits on its own copy, because the member may be replaced, or go away with the
    // client, during the wait.
    auto connecting = connecting_;
    co_return co_await connecting;
}

QCoro::Task<std::optional<Error>> NetextdClient::connectToService() {
    QPointer<NetextdClient> self(this);
    // A netextd that is already listening is used as it is. Any error here is dropped and leads to
    // a launch; the error of the second attach() below is the one reported.
    if (auto e = attach(); !e) co_return std::nullopt;
    std::string why;
    if (!ensurePrivateFolder(folder_, &why)) co_return serviceError(kConnectionFailed, why);
    // A named argument: g++ 12 destroys a braced temporary coroutine argument twice.
    ServiceLaunch launch{options_.netextdExecutable, folder_, options_.providerExecutable};
    auto launched = co_await launchService(std::move(launch));
    // The client may have been destroyed during the launch, and attach() uses its members.
    if (!self) co_return closedError();
    if (launched) co_return launched;
    co_return attach();
}

std::optional<Error> NetextdClient::attach() {
    std::string why;
    UniqueFd fd = connectUnix(socketPath(folder_), &why);
    if (!fd.valid()) return serviceError(kConnectionFailed, why);
    // Whoever listens in our folder must be ourselves, too.
    auto peer = peerCredentials(fd.get());
    // Unknown credentials are refused as well, so peer holds a value from here on. The check comes
    // before the descriptor moves into the link, so no message is exchanged with a refused peer.
    if (!peerAllowed(peer, ::geteuid()))
        return serviceError(kConnectionFailed, "netextd runs as another user");
    servicePid_ = peer->pid;
    link_ = new FrameLink(std::move(fd), this);
    link_->onMessage([this](const Json& m) { received(m); });
    link_->onClosed([this](const std::string& reason) { linkClosed(reason); });
    return std::nullopt;
}

QCoro::Task<Outcome<Json>> NetextdClient::request(Json message) {
    QPointer<NetextdClient> self(this);
    if (auto e = co_await ensureConnected()) co_return Outcome<Json>::failure(*e);
    // The link may have closed again between the connection being made and this coroutine
    // resuming.
    if (!self || !link_) co_return Outcome<Json>::failure(closedError());
    const std::int64_t id = nextId_++;
    message["id"] = id;
    auto pending = std::make_shared<Pending>();
    // Filed before the send, so that a reply or a closed link finds the entry however soon it
    // comes.
    pending_[id] = pending;
    link_->send(message);
    co_return co_await pending->promise;
}

void NetextdClient::received(const Json& message) {
    if (!message.is_object()) return;
    base::JsonReader r(message);
    // Events carry no request id; they are handled here and never reach the lookup of replies.
    if (r.text("event") == "status") {
        setStatus(r.text("profileId"), statusFromNumber(r.integer("status")));
        return;
    }
    if (!r.has("reply")) return;
    // A reply whose id nobody waits for, such as a second reply to the same request, is dropped.
    auto it = pending_.find(r.integer("reply"));
    if (it == pending_.end()) return;
    auto pending = it->second;
    // Taken out before it is resolved, so the entry is gone whatever the woken coroutine does to
    // pending_, and it cannot be resolved twice.
    pending_.erase(it);
    const Json error = message.contains("error") ? message.at("error") : Json(nullptr);
    // A missing error and a null one both mean success. For example {"reply": 7, "error": null}
    // resolves request 7 with the whole message, from which the caller picks its own field, such
    // as "profile".
    if (error.is_null()) {
        pending->promise.resolve(Outcome<Json>::success(message));
    } else {
        pending->promise.resolve(Outcome<Json>::failure(errorFromJson(error).value_or(malformed())));
    }
}

void NetextdClient::linkClosed(const std::string& reason) {
    base::logWarning("netext", "link to netextd closed: " + reason);
    // This runs inside the link's own callback, so the link is deleted later, not here. Clearing
    // link_ before the waiters are resolved makes a request they start connect anew.
    link_->deleteLater();
    link_ = nullptr;
    servicePid_ = 0;
    // Moved out first, because a woken coroutine may start a new request, which would change
    // pending_ during the loop.
    auto pending = std::move(pending_);
    for (auto& [id, p] : pending) p->promise.resolve(Outcome<Json>::failure(closedError()));
    // Tunnels end with netextd: their extensions lose their link to it.
    for (auto& [id, s] : std::map<std::string, VpnStatus>(statuses_))
        if (s != VpnStatus::Invalid && s != VpnStatus::Disconnected) setStatus(id, VpnStatus::Disconnected);
}

void NetextdClient::setStatus(const std::string& profileId, VpnStatus status) {
    // A profile's first status is signalled whatever it is; after that, a repeated status returns
    // silently. The map is updated before the signal, so a handler that calls status() reads the
    // new value.
    auto [it, added] = statuses_.emplace(profileId, status);
    if (!added) {
        if (it->second == status) return;
        it->second = status;
    }
    emit statusDidChange(QString::fromStdString(profileId));
}

VpnStatus NetextdClient::status(const std::string& profileId) const {
    auto it = statuses_.find(profileId);
    // Invalid stands for a profile whose status has not been heard yet. Nothing is asked of
    // netextd here.
    return it == statuses_.end() ? VpnStatus::Invalid : it->second;
}

QCoro::Task<Outcome<std::vector<Profile>>> NetextdClient::loadAllProfiles() {
    QPointer<NetextdClient> self(this);
    Json message{{"op", "loadAll"}};

    auto answer = co_await request(std::move(message));
    if (!answer.ok()) co_return Outcome<std::vector<Profile>>::failure(*answer.error);
    std::vector<Profile> profiles;
    const Json list = answer.value->value("profiles", Json());
    // A missing list counts as malformed, while an empty one is a success with no profiles.
    if (!list.is_array()) co_return Outcome<std::vector<Profile>>::failure(malformed());
    for (const Json& item : list) {
        auto profile =
            profileFromJson(item.is_object() && item.contains("profile") ? item.at("profile") : Json());
        // One unreadable entry fails the whole load, though statuses taken from the entries before
        // it stay in place.
        if (!profile) co_return Outcome<std::vector<Profile>>::failure(malformed());
        // If the client has gone, the status is skipped but the caller still gets the profiles.
        // This has to precede the move below, which empties the id.
        if (self) setStatus(profile->id, statusIn(item));
        profiles.push_back(std::move(*profile));
    }
    co_return Outcome<std::vector<Profile>>::success(std::move(profiles));
}

QCoro::Task<Outcome<Profile>> NetextdClient::loadProfile(std::string profileId) {
    QPointer<NetextdClient> self(this);
    Json message{{"op", "load"}, {"profileId", profileId}};

    auto answer = co_await request(std::move(message));
    if (!answer.ok()) co_return Outcome<Profile>::failure(*answer.error);
    auto profile = profileFromJson(answer.value->value("profile", Json()));
    if (!profile) co_return Outcome<Profile>::failure(malformed());
    if (self) setStatus(profile->id, statusIn(*answer.value));
    co_return Outcome<Profile>::success(std::move(*profile));
}

QCoro::Task<Outcome<Profile>> NetextdClient::saveProfile(Profile profile) {
    QPointer<NetextdClient> self(this);
    Json message{{"op", "save"}, {"profile", toJson(profile)}};

    auto answer = co_await request(std::move(message));
    if (!answer.ok()) co_return Outcome<Profile>::failure(*answer.error);
    auto saved = profileFromJson(answer.value->value("profile", Json()));
    if (!saved) co_return Outcome<Profile>::failure(malformed());
    if (self) setStatus(saved->id, statusIn(*answer.value));
    // The caller gets the profile as netextd sent it back, not the one passed in.
    co_return Outcome<Profile>::success(std::move(*saved));
}

QCoro::Task<std::optional<Error>> NetextdClient::removeProfile(std::string profileId) {
    Json message{{"op", "remove"}, {"profileId", profileId}};

    auto answer = co_await request(std::move(message));
    co_return answer.error;
}

QCoro::Task<std::optional<Error>> NetextdClient::startTunnel(std::string profileId, Json options) {
    // Null means no options and is sent on as null. An array or a string is refused here, before
    // any connection is made.
    if (!options.is_null() && !options.is_object())
        co_return serviceError(kConfigurationInvalid, "Start options must be a map");
    Json message{{"op", "start"}, {"profileId", profileId}, {"options", options}};

    auto answer = co_await request(std::move(message));
    co_return answer.error;
}

void NetextdClient::stopTunnel(std::string profileId) {
    // Fire and forget: the status notifications report the stop.
    base::spawn([](QCoro::Task<Outcome<Json>> t) -> QCoro::Task<void> { co_await std::move(t); }(
                                                     request(Json{{"op", "stop"}, {"profileId", profileId}})),
                "netext");
}

QCoro::Task<Outcome<std::optional<std::string>>> NetextdClient::sendProviderMessage(std::string profileId,
                                                                                    std::string message) {
    using Answer = Outcome<std::optional<std::string>>;
    // JSON strings must be valid Unicode, so arbitrary bytes travel as base64.
    Json request_{{"op", "message"}, {"profileId", profileId}, {"data", base::base64Encode(message)}};
    auto answer = co_await request(std::move(request_));
    if (!answer.ok()) co_return Answer::failure(*answer.error);
    const Json data = answer.value->value("data", Json());
    // No data is a success without an answer, kept apart from data that cannot be decoded.
    if (data.is_null()) co_return Answer::success(std::nullopt);
    if (!data.is_string()) co_return Answer::failure(malformed());
    auto bytes = base::base64Decode(data.get<std::string>());
    if (!bytes) co_return Answer::failure(malformed());
    co_return Answer::success(std::move(*bytes));
}

QCoro::Task<Outcome<std::optional<Error>>> NetextdClient::fetchLastDisconnectError(std::string profileId) {
    using Answer = Outcome<std::optional<Error>>;
    Json message{{"op", "lastError"}, {"profileId", profileId}};

    auto answer = co_await request(std::move(message));
    // The outer failure means the question could not be answered; the inner error is the answer
    // itself, and nullopt there means none is recorded.
    if (!answer.ok()) co_return Answer::failure(*answer.error);
    const Json last = answer.value->value("lastError", Json());
    if (last.is_null()) co_return Answer::success(std::nullopt);
    auto error = errorFromJson(last);
    if (!error) co_return Answer::failure(malformed());
    co_return Answer::success(std::move(error));
}

QCoro::Task<Outcome<std::optional<TunnelNetworkSettings>>> NetextdClient::appliedNetworkSettings(
    std::string profileId) {
    using Answer = Outcome<std::optional<TunnelNetworkSettings>>;
    Json message{{"op", "settings"}, {"profileId", profileId}};

    auto answer = co_await request(std::move(message));
    if (!answer.ok()) co_return Answer::failure(*answer.error);
    const Json settings = answer.value->value("settings", Json());
    // Null or missing settings give nullopt as a success; settings that are there but unreadable
    // are a failure.
    if (settings.is_null()) co_return Answer::success(std::nullopt);
    auto parsed = networkSettingsFromJson(settings);
    if (!parsed) co_return Answer::failure(malformed());
    co_return Answer::success(std::move(parsed));
}

QCoro::Task<std::optional<Error>> NetextdClient::systemSleep() {
    Json message{{"op", "sleep"}};

    auto answer = co_await request(std::move(message));
    co_return answer.error;
}

QCoro::Task<std::optional<Error>> NetextdClient::systemWake() {
    Json message{{"op", "wake"}};

    auto answer = co_await request(std::move(message));
    co_return answer.error;
}

}  // namespace platform::netext
