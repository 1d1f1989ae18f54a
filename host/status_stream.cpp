/*
 * Carries the status of one VPN profile to App. A listener's arrival stores the event sink, and a
 * status change of the followed profile comes in through the tunnel service's signal. Both only
 * raise statusWanted; whoever handles it looks up the current status and passes it to send(),
 * which drops it when no sink is stored.
 */
#include "host/status_stream.h"

#include <QPointer>

#include "host/status_text.h"

namespace host {

using namespace platform::toolkit;
using platform::netext::Profile;
using platform::netext::VpnStatus;

StatusStream::StatusStream(std::shared_ptr<platform::netext::TunnelService> tunnels, QObject* parent)
    : QObject(parent), tunnels_(std::move(tunnels)) {}

StatusStream::~StatusStream() {
    removeObserver();
    close();
}

void StatusStream::open(BinaryMessenger& messenger) {
    channel_.emplace(&messenger, kChannelName);
    // The handlers hold a guarded pointer, so a call that comes after this object is gone does
    // nothing.
    QPointer<StatusStream> self(this);
    channel_->setStreamHandler({
        .onListen = [self](const EncodableValue&, EventSink sink) -> std::optional<MethodError> {
            if (!self) return std::nullopt;
            self->sink_ = std::move(sink);
            emit self->statusWanted();
            return std::nullopt;
        },
        .onCancel = [self](const EncodableValue&) -> std::optional<MethodError> {
            if (self) self->sink_.reset();
            return std::nullopt;
        },
    });
}

void StatusStream::close() {
    if (channel_) channel_->clearStreamHandler();
}

void StatusStream::observeVPNStatus(const std::optional<Profile>& profile) {
    removeObserver();
    if (!profile) return;
    const QString id = QString::fromStdString(profile->id);
    observer_ = connect(tunnels_.get(), &platform::netext::TunnelService::statusDidChange, this,
                        [this, id](const QString& profileId) {
                            // The signal carries the id of the profile that changed, so changes of
                            // other profiles are dropped here.
                            if (profileId == id) emit statusWanted();
                        });
}

bool StatusStream::removeObserver() {
    if (!observer_) return false;
    QObject::disconnect(observer_);
    observer_ = {};
    return true;
}

void StatusStream::send(VpnStatus status) const {
    if (sink_) sink_->success(EncodableMap{{"type", "status"}, {"data", statusEventText(status)}});
}

}  // namespace host
