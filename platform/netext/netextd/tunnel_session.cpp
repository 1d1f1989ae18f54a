/*
 * Runs one tunnel provider as a child process and talks to it over a framed link. start() launches
 * the process with one end of a socket pair and sends the first request; send() files callbacks in
 * pending_ by id, and received() matches replies to them or serves the provider's own requests. A
 * run usually ends in two steps: linkClosed() fails the open requests and gives the process time
 * to exit, then processEnded() settles the error and calls the ended hook. stopping_ and endError_
 * decide how the end is reported.
 */
#include "platform/netext/netextd/tunnel_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>

#include "base/base64.h"
#include "base/log.h"
#include "platform/netext/frame_link.h"

namespace platform::netext {

namespace {

using base::Json;

// The extension ends itself when its link closes; one that does not is killed after this.
constexpr base::Millis kExitGrace{5000};
// The descriptor number at which the extension finds its link to netextd.
constexpr int kLinkFd = 3;

}  // namespace

TunnelSession::TunnelSession(Profile profile, std::string executable, QObject* parent)
    : QObject(parent), profile_(std::move(profile)), executable_(std::move(executable)) {}

TunnelSession::~TunnelSession() {
    if (process_) process_->disconnect(this);  // its destructor kills and reaps the process
}

// An error is returned only while nothing has been announced or launched; once the status is
// Connecting, failures arrive through the ended hook instead.
std::optional<Error> TunnelSession::start(Json options) {
    if (!QFileInfo(QString::fromStdString(executable_)).isExecutable())
        return serviceError(kProviderFailed, "The tunnel provider cannot be launched: " + executable_);
    UniqueFd ours, theirs;
    std::string why;
    if (!socketPair(ours, theirs, &why)) return serviceError(kProviderFailed, why);

    setStatus(VpnStatus::Connecting);
    process_ = new QProcess(this);
    process_->setProgram(QString::fromStdString(executable_));
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    const int childFd = theirs.get();
    // Runs in the child between fork and exec: only the link becomes inheritable.
    process_->setChildProcessModifier([childFd] {
        // dup2 clears close-on-exec on its copy but does nothing when both numbers are equal, so
        // in that case the flag is cleared by hand.
        if (childFd == kLinkFd)
            ::fcntl(kLinkFd, F_SETFD, ::fcntl(kLinkFd, F_GETFD) & ~FD_CLOEXEC);
        else
            ::dup2(childFd, kLinkFd);
    });
    connect(process_, &QProcess::finished, this, [this] { processEnded(); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // finished() doesn't follow a failed launch, so the end is reported from here; other
        // errors, such as a crash, are left to finished().
        if (e != QProcess::FailedToStart) return;
        endError_ = serviceError(kProviderFailed, "The tunnel provider could not be launched");
        processEnded();
    });

    link_ = new FrameLink(std::move(ours), this);
    link_->onMessage([this](const Json& m) { received(m); });
    link_->onClosed([this](const std::string&) { linkClosed(); });
    process_->start();
    // Must wait until start() has forked, since the child copies this descriptor. If it stayed
    // open here, the link would see no end of stream when the provider exits.
    theirs.reset();
    if (ended_) return std::nullopt;  // reported through the status, like any launch failure

    base::logInfo("netextd", "started the provider for " + profile_.id);
    const Json protocol = profile_.protocol ? toJson(*profile_.protocol) : Json(nullptr);
    send(Json{{"op", "start"}, {"options", options}, {"protocol", protocol}},
         [this](const Json* reply) { startAnswered(reply ? *reply : Json()); });
    return std::nullopt;
}

void TunnelSession::stop(StopReason reason) {
    if (ended_ || stopping_) return;
    // Marks the coming exit as wanted: processEnded() then adds no error of its own, and a late
    // answer to "start" no longer sets Connected.
    stopping_ = true;
    setStatus(VpnStatus::Disconnecting);
    if (!link_ || !link_->isOpen()) return;
    send(Json{{"op", "stop"}, {"reason", static_cast<int>(reason)}}, [this](const Json* reply) {
        // The provider has stopped; closing its link ends its process.
        if (reply && link_->isOpen()) {
            // close() doesn't call the closed handler, so linkClosed() is called by hand to start
            // the exit timer.
            link_->close();
            linkClosed();
        }
    });
}

void TunnelSession::sleep() {
    if (link_ && link_->isOpen()) send(Json{{"op", "sleep"}}, nullptr);
}

void TunnelSession::wake() {
    if (link_ && link_->isOpen()) send(Json{{"op", "wake"}}, nullptr);
}

void TunnelSession::sendMessage(const std::string& bytes, MessageAnswer answer) {
    using Answer = Outcome<std::optional<std::string>>;
    if (!link_ || !link_->isOpen()) {
        answer(Answer::failure(serviceError(kNotRunning, "The tunnel is not running")));
        return;
    }
    Json message{{"op", "message"}, {"data", base::base64Encode(bytes)}};
    send(std::move(message), [answer = std::move(answer)](const Json* reply) {
        if (!reply) {
            answer(Answer::failure(serviceError(kConnectionFailed, "The tunnel provider closed its link")));
            return;
        }
        // Null or absent data is a success without bytes, and a base64 string is one with them;
        // anything else, such as the number 5, counts as malformed.
        const Json data = reply->value("data", Json());
        std::optional<std::string> bytes;
        if (data.is_string()) bytes = base::base64Decode(data.get<std::string>());
        if (!data.is_null() && !bytes) {
            answer(
                Answer::failure(serviceError(kProviderFailed, "The tunnel provider sent a malformed reply")));
            return;
        }
        answer(Answer::success(std::move(bytes)));
    });
}

std::int64_t TunnelSession::send(Json message, std::function<void(const Json*)> onReply) {
    const std::int64_t id = nextId_++;
    message["id"] = id;
    // A link already closed refuses the message, and the callback gets null at once, the same sign
    // linkClosed() gives to requests still open.
    if (link_->send(message)) {
        if (onReply) pending_[id] = std::move(onReply);
    } else if (onReply) {
        onReply(nullptr);
    }
    return id;
}

void TunnelSession::received(const Json& message) {
    if (!message.is_object()) return;
    base::JsonReader r(message);
    if (r.has("reply")) {
        auto it = pending_.find(r.integer("reply"));
        if (it == pending_.end()) return;
        // Taken out of the map before the call, because the callback may send a new request or
        // reach linkClosed(), which empties pending_.
        auto onReply = std::move(it->second);
        pending_.erase(it);
        onReply(&message);
        return;
    }
    const std::string op = r.text("op");
    if (op == "applySettings") {
        applySettings(r.integer("id"), message.value("settings", Json()));
    } else if (op == "cancel") {
        const Json error = message.value("error", Json());
        if (error.is_null())
            stopping_ = true;  // a cancel without error is a clean end
        else
            endError_ =
                errorFromJson(error).value_or(serviceError(kProviderFailed, "The tunnel provider failed"));
        base::logInfo("netextd", "the provider cancelled the tunnel of " + profile_.id);
        setStatus(VpnStatus::Disconnecting);
        link_->close();
        linkClosed();
    }
}

void TunnelSession::applySettings(std::int64_t id, const Json& settings) {
    Json reply{{"reply", id}, {"error", nullptr}, {"descriptor", false}};
    if (settings.is_null()) {
        link_->send(reply);
        return;
    }
    auto parsed = networkSettingsFromJson(settings);
    if (!parsed) {
        reply["error"] = toJson(serviceError(kConfigurationInvalid, "Invalid network settings"));
        link_->send(reply);
        return;
    }
    if (hooks_.settingsApplied) hooks_.settingsApplied(*parsed);
    // The tunnel "device" is one end of a socket pair; the extension gets the
    // other with the first answer and keeps it for the run.
    UniqueFd device;
    if (!tunnelEnd_.valid()) {
        std::string why;
        if (!socketPair(tunnelEnd_, device, &why)) {
            reply["error"] = toJson(serviceError(kProviderFailed, why));
            link_->send(reply);
            return;
        }
        reply["descriptor"] = true;
    }
    // send() duplicates the descriptor, so the local one may close when this method returns.
    link_->send(reply, device.get());
}

void TunnelSession::startAnswered(const Json& reply) {
    // A null reply means that the link closed first, and the ending is handled elsewhere.
    if (reply.is_null() || stopping_ || ended_) return;
    const Json error = reply.value("error", Json());
    if (error.is_null()) {
        setStatus(VpnStatus::Connected);
        return;
    }
    endError_ =
        errorFromJson(error).value_or(serviceError(kProviderFailed, "The tunnel provider failed to start"));
    setStatus(VpnStatus::Disconnecting);
    link_->close();
    linkClosed();
}

void TunnelSession::linkClosed() {
    auto pending = std::move(pending_);
    for (auto& [id, onReply] : pending) onReply(nullptr);
    if (ended_) return;
    setStatus(VpnStatus::Disconnecting);
    // Killing the process still leads to finished() and so to processEnded(), which also cancels
    // this timer when the exit comes in time.
    killTimer_ = base::Timers::instance().singleShot(kExitGrace, this, [this] {
        if (process_ && process_->state() != QProcess::NotRunning) {
            base::logWarning("netextd", "the provider of " + profile_.id + " did not exit; killing it");
            process_->kill();
        }
    });
}

void TunnelSession::processEnded() {
    if (ended_) return;
    ended_ = true;
    killTimer_.cancel();
    if (link_ && link_->isOpen()) {
        // Closed without its handler, so the open requests are failed here; linkClosed() would arm
        // a kill timer for a process that is already gone.
        link_->close();
        auto pending = std::move(pending_);
        for (auto& [id, onReply] : pending) onReply(nullptr);
    }
    tunnelEnd_.reset();
    // A recorded error wins even after a stop. Without one, a wanted end gives no error, and an
    // unasked exit is reported as unexpected even with code 0.
    std::optional<Error> error = endError_;
    if (!error && !stopping_)
        error = serviceError(kProviderFailed, "The tunnel provider exited unexpectedly");
    base::logInfo("netextd",
                  "the tunnel of " + profile_.id + " ended" + (error ? ": " + error->description : ""));
    setStatus(VpnStatus::Disconnected);
    // Has to stay last: the daemon's hook drops this session and schedules its deletion.
    if (hooks_.ended) hooks_.ended(error);
}

void TunnelSession::setStatus(VpnStatus status) {
    // Several paths set the same status, for example stop() and then linkClosed() both set
    // Disconnecting; the hook runs only for the first.
    if (status_ == status) return;
    status_ = status;
    if (hooks_.statusChanged) hooks_.statusChanged(status);
}

}  // namespace platform::netext
