#pragma once
// The user's tunnel configuration: fetched by POST /member, cached in the
// TunnelConfigCache as "encoded_config" with its saved time, and fetched again when
// the cache is missing, older than 24 h, or due after usage went over quota.
// The API provider forwards its calls to one; none of them fails.
//
//   app::TunnelConfigService configs({.sessionToken = ..., .startupSequence = ..., .putInUserRecord = ...});
//   configs.attachCache(cache);
//   configs.attachOstrel(ostrel);
//   std::optional<std::string> config = co_await configs.getConfig();
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "app/api/provider/tunnel_config_access.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "base/timers.h"

namespace app {

class OstrelProvider;

// No non-empty configuration stored, no saved time, or saved more than 24 h ago
// (exactly 24 h is not stale).
bool isConfigStale(const TunnelConfigCache& cache);

class TunnelConfigService : public QObject, public TunnelConfigAccess {
    Q_OBJECT
public:
    static constexpr std::int64_t kMaxCacheAgeMs = 86'400'000;
    // How long a fetch with a cache to fall back on waits for the API start-up.
    static constexpr base::Millis kStartupWaitWithCache{4000};

    struct Bindings {
        // The session's bearer token; none or empty when signed out.
        std::function<std::optional<std::string>()> sessionToken;
        // The API start-up sequence (endpoint discovery); unset: nothing to wait for.
        std::function<QCoro::Task<void>()> startupSequence;
        // Puts the text under "encoded_config" of the held user record, when one is held.
        std::function<void(const std::string& text)> putInUserRecord;
    };

    explicit TunnelConfigService(Bindings bindings = {}, QObject* parent = nullptr);

    void attachCache(TunnelConfigCache* cache);
    TunnelConfigCache* cache() const { return cache_.data(); }
    // Its tunnel status decides whether an over-quota refresh may run now.
    void attachOstrel(OstrelProvider* ostrel);

    // Set when usage newly went over quota while the tunnel was starting or up;
    // cleared when a fetched configuration is stored.
    bool configRefreshDue() const override { return configRefreshDue_; }
    void setConfigRefreshDue(bool due) { configRefreshDue_ = due; }

    // The cached configuration unless a refresh is due; else a fetch, falling
    // back to the cache. None only when there is neither.
    QCoro::Task<std::optional<std::string>> getConfig() override;
    // POST /member. `persist`: store the text in the cache and clear
    // configRefreshDue. A text that is not an encoded configuration is refused.
    QCoro::Task<std::optional<std::string>> fetchConfig(bool persist = true, bool force = false) override;
    QCoro::Task<std::optional<std::string>> refreshConfigNow() override { return fetchConfig(true, true); }
    // Keeps the configuration a tunnel came up with.
    void storeEncodedConfig(const std::string& text) override;
    // A tunnel that is starting or up keeps its configuration until the next connect.
    void usageWentOverQuota() override;

signals:
    void changed();

private:
    bool tunnelBusy() const;
    // False when the fetch should give up before sending.
    QCoro::Task<bool> awaitEndpoint(bool persist, bool force);

    Bindings bindings_;
    QPointer<TunnelConfigCache> cache_;
    QPointer<OstrelProvider> ostrel_;
    bool configRefreshDue_ = false;
};

}  // namespace app
