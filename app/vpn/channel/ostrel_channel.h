#pragma once
// App's side of the host's core method channel and status event channel.
//
//   app::OstrelChannel& core = app::OstrelChannel::start(engine->appMessenger());
//   bool ok = co_await core.startOstrel(encodedConfig);
//   QObject::connect(&core, &app::OstrelChannel::statusStream, receiver, handler);
//
// No call ever fails: a host that answers nothing, an error, not implemented or a
// value of the wrong type gives the call's default (Stopped, false, none,
// "appstore"). Status texts become TunnelStatus here. There is one object per
// process, created by the first start().
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/distribution_channel.h"
#include "app/vpn/channel/tunnel_status.h"
#include "base/timers.h"
#include "platform/toolkit/event_channel.h"
#include "platform/toolkit/method_channel.h"

namespace app {

// kCoreChannelName comes with the distribution channel's query.
inline constexpr const char* kStatusChannelName = "com.dravick.kestrune/status";

class OstrelChannel : public QObject {
    Q_OBJECT
public:
    // Re-subscriptions after platform errors allowed in the life of the object.
    static constexpr int kMaxResubscriptions = 10;
    static constexpr base::Millis kResubscribeDelay{300};

    // The process's channel client: created on the first call, bound to `messenger`
    // and listening at once; later calls answer the same object.
    static OstrelChannel& start(platform::toolkit::BinaryMessenger& messenger);
    // The client once started, else nullptr.
    static OstrelChannel* instance();
    // Destroys the client, so that the next start() makes a fresh one (tests).
    static void reset();

    ~OstrelChannel() override;

    QCoro::Task<TunnelStatus> getOstrelStatus() const;
    // `encodedConfig` is the Base64 text of the UTF-8 JSON configuration; the host gets the JSON text.
    QCoro::Task<bool> startOstrel(std::string encodedConfig) const;
    QCoro::Task<bool> stopOstrel() const;
    QCoro::Task<bool> checkOstrelPermission() const;
    QCoro::Task<bool> requestOstrelPermission() const;
    QCoro::Task<std::optional<std::string>> getRuleSetDir() const;
    QCoro::Task<std::optional<std::string>> getLogFilePath() const;
    QCoro::Task<bool> selectOutbound(std::string groupTag, std::string outboundTag) const;
    QCoro::Task<std::string> getDistributionChannel() const;
    // "direct" for the direct-distribution packaging, "appstore" for anything else.
    QCoro::Task<std::string> fetchDistributionChannel() const;

    // The rule-set directory, asked of the host once: the first answer to arrive
    // (none on failure) is kept for the life of the object.
    QCoro::Task<std::optional<std::string>> cachedRuleSetDir() const;

    // After this no status is emitted any more.
    void closeStatusStream();
    // The count of the present subscription: 0 for the first, +1 per re-subscription.
    int subscriptionCount() const { return count_; }

signals:
    // The broadcast status stream: every status the host sends, repeats included.
    void statusStream(app::tunnel::TunnelStatus status);

private:
    struct RuleSetDirCache {
        bool asked = false;
        std::optional<std::string> dir;
    };

    explicit OstrelChannel(platform::toolkit::BinaryMessenger& messenger);

    void listenForStatus(int count);
    void statusEventReceived(const platform::toolkit::EncodableValue& event);
    void statusStreamFailed(const platform::toolkit::MethodError& error);

    platform::toolkit::MethodChannel core_;
    platform::toolkit::EventChannel status_;
    platform::toolkit::EventSubscription subscription_;
    base::TimerHandle resubscribe_;
    int count_ = 0;
    bool closed_ = false;
    // Shared with calls still waiting for the host, so a late answer never touches a destroyed object.
    std::shared_ptr<RuleSetDirCache> ruleSetDir_ = std::make_shared<RuleSetDirCache>();
};

}  // namespace app
