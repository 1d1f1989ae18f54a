/*
 * Turns framed JSON from the link into calls on a TunnelProvider and sends the answers back. run()
 * decodes on the calling thread; dispatch() posts requests to the entry queue and hands replies to
 * answered(), which matches them by id with the calls in pending_. mutex_ guards the state both
 * threads touch and keeps frames whole on the link; completions run with it released, since they
 * may call back in.
 */
#include "platform/netext/provider_runtime.h"

#include <cerrno>

#include "base/base64.h"

namespace platform::netext {

namespace {
using base::Json;
Error linkClosedError() { return serviceError(kConnectionFailed, "The link to netextd closed"); }
}  // namespace

ProviderRuntime::ProviderRuntime(TunnelProvider& provider, UniqueFd link)
    : provider_(provider), link_(std::move(link)) {
    // Reading and sending both take a result of 0 or less as the end of the link, so a would-block
    // error from a non-blocking descriptor would end the run.
    setNonBlocking(link_.get(), false);
    provider_.attach(this);
}

ProviderRuntime::~ProviderRuntime() {
    // The entry thread must end first: its work uses provider_, and mutex_ and pending_ are
    // destroyed before entries_.
    entries_.finish();
    provider_.attach(nullptr);
}

int ProviderRuntime::run() {
    FrameDecoder decoder;
    char buffer[65536];
    for (;;) {
        std::vector<UniqueFd> fds;
        const ssize_t n = receiveSome(link_.get(), buffer, sizeof buffer, fds);
        if (n <= 0) break;
        {
            std::lock_guard lock(mutex_);
            // Stored before decoding, because the reply that claims a descriptor may be complete
            // in this same chunk.
            for (auto& fd : fds) arrivedFds_.push_back(std::move(fd));
        }
        decoder.feed(buffer, static_cast<std::size_t>(n));
        while (auto message = decoder.next()) dispatch(*message);
        if (decoder.failed()) break;
    }
    std::map<std::int64_t, SettingsCompletion> pending;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock that empties pending_: a call either got in before and is failed
        // below, or is turned away by send().
        closed_ = true;
        pending = std::move(pending_);
    }
    // Must come before finish(): an entry blocked in applyTunnelNetworkSettings() returns only
    // once its completion has run, and finish() joins that entry's thread.
    for (auto& [id, completion] : pending) completion(linkClosedError());
    entries_.finish();
    return 0;
}

void ProviderRuntime::dispatch(const Json& message) {
    if (!message.is_object()) return;
    base::JsonReader r(message);
    if (r.has("reply")) {
        answered(message);
        return;
    }
    const std::int64_t id = r.integer("id");
    const std::string op = r.text("op");
    if (op == "start") {
        auto protocol = protocolFromJson(message.value("protocol", Json()));
        {
            std::lock_guard lock(mutex_);
            // Set before the entry is posted, so startTunnel() does not see the previous start's
            // protocol; a malformed one becomes empty.
            protocol_ = protocol.value_or(TunnelProviderProtocol{});
        }
        Json options = message.value("options", Json());
        entries_.post([this, id, options = std::move(options)]() mutable {
            provider_.startTunnel(std::move(options), [this, id](const std::optional<Error>& e) {
                reply(id, Json{{"error", toJson(e)}});
            });
        });
    } else if (op == "stop") {
        const auto reason = static_cast<StopReason>(r.integer("reason"));
        entries_.post(
            [this, id, reason] { provider_.stopTunnel(reason, [this, id] { reply(id, Json::object()); }); });
    } else if (op == "sleep") {
        entries_.post([this, id] { provider_.sleep([this, id] { reply(id, Json::object()); }); });
    } else if (op == "wake") {
        entries_.post([this] { provider_.wake(); });
    } else if (op == "message") {
        auto bytes = base::base64Decode(r.text("data"));
        // Undecodable data reaches the provider as an empty message. In the reply, null stands for
        // no answer, which differs from an empty one.
        entries_.post([this, id, bytes = bytes.value_or("")] {
            provider_.handleAppMessage(bytes, [this, id](std::optional<std::string> answer) {
                reply(id, Json{{"data", answer ? Json(base::base64Encode(*answer)) : Json(nullptr)}});
            });
        });
    }
}

void ProviderRuntime::answered(const Json& message) {
    const std::int64_t id = base::JsonReader(message).integer("reply");
    SettingsCompletion completion;
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(id);
        // A reply to an unknown or already answered id is dropped, so a completion runs at most
        // once.
        if (it == pending_.end()) return;
        completion = std::move(it->second);
        pending_.erase(it);
        // The descriptor came with the first byte of this reply, so it has arrived by now.
        if (base::JsonReader(message).boolean("descriptor") && !arrivedFds_.empty()) {
            tunnel_ = std::move(arrivedFds_.front());
            arrivedFds_.pop_front();
        }
    }
    const Json error = message.value("error", Json());
    // A missing or null error is success; an error that cannot be read still counts as a refusal.
    completion(error.is_null() ? std::nullopt
                               : std::optional<Error>(errorFromJson(error).value_or(serviceError(
                                     kConfigurationInvalid, "The network settings were refused"))));
}

bool ProviderRuntime::send(const Json& message) {
    // Called with mutex_ held.
    if (closed_) return false;
    const std::string bytes = encodeFrame(message);
    // A write may be partial: when 40 of 100 bytes were taken, the next one starts at offset 40
    // with 60 left.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = sendSome(link_.get(), bytes.data() + done, bytes.size() - done, -1);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void ProviderRuntime::reply(std::int64_t id, Json body) {
    body["reply"] = id;
    std::lock_guard lock(mutex_);
    send(body);
}

TunnelProviderProtocol ProviderRuntime::protocolConfiguration() const {
    std::lock_guard lock(mutex_);
    return protocol_;
}

void ProviderRuntime::setTunnelNetworkSettings(std::optional<TunnelNetworkSettings> settings,
                                               SettingsCompletion completion) {
    {
        std::lock_guard lock(mutex_);
        const std::int64_t id = nextId_++;
        if (send(Json{{"op", "applySettings"},
                      {"id", id},
                      {"settings", settings ? toJson(*settings) : Json(nullptr)}})) {
            // Registered under the lock that covered the send; answered() takes it too, so even an
            // immediate reply finds its entry.
            pending_[id] = std::move(completion);
            return;
        }
    }
    completion(linkClosedError());
}

int ProviderRuntime::tunnelFileDescriptor() const {
    std::lock_guard lock(mutex_);
    return tunnel_.get();
}

void ProviderRuntime::cancelTunnelWithError(std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    send(Json{{"op", "cancel"}, {"error", toJson(error)}});
}

}  // namespace platform::netext
