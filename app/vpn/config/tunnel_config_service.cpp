/*
 * Supplies the tunnel configuration, from the cache while that is fresh and from the server
 * otherwise. getConfig makes that choice; fetchConfig needs a session token and waits in
 * awaitEndpoint for a server endpoint, then decodes the answer as a test before passing it to the
 * cache, the user record and the changed() signal. usageWentOverQuota refreshes at once or, while
 * the tunnel is starting or started, leaves a flag that getConfig acts on later. The cache and the
 * provider are attached separately, and the code copes with either being absent.
 */
#include "app/vpn/config/tunnel_config_service.h"

#include "app/api/endpoints/vpn_endpoints.h"
#include "app/api/root_client.h"
#include "app/foundation/errors.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "app/vpn/config/tunnel_config_codec.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {
constexpr std::string_view kTag = "ApiProvider";

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }
}  // namespace

bool isConfigStale(const TunnelConfigCache& cache) {
    if (!hasText(cache.encodedConfig()) || !cache.encodedConfigSavedAt()) return true;
    const std::int64_t age = base::UtcTime::now().epochMs() - cache.encodedConfigSavedAt()->epochMs();
    // An age of exactly kMaxCacheAgeMs still counts as fresh.
    return age > TunnelConfigService::kMaxCacheAgeMs;
}

TunnelConfigService::TunnelConfigService(Bindings bindings, QObject* parent)
    : QObject(parent), bindings_(std::move(bindings)) {}

void TunnelConfigService::attachCache(TunnelConfigCache* cache) { cache_ = cache; }
void TunnelConfigService::attachOstrel(OstrelProvider* ostrel) { ostrel_ = ostrel; }

bool TunnelConfigService::tunnelBusy() const {
    if (!ostrel_) return false;
    const TunnelStatus status = ostrel_->status();
    return status == TunnelStatus::Starting || status == TunnelStatus::Started;
}

QCoro::Task<std::optional<std::string>> TunnelConfigService::getConfig() {
    QPointer<TunnelConfigService> self(this);
    // This is a copy, so the fallback below still has its text if the cache changes during the
    // fetch.
    const std::optional<std::string> cached = cache_ ? cache_->encodedConfig() : std::optional<std::string>();
    // The flag counts only while the tunnel is not busy; a missing or stale cache makes a fetch
    // due in any case.
    const bool refreshDue = !cache_ || isConfigStale(*cache_) || (configRefreshDue_ && !tunnelBusy());
    if (hasText(cached) && !refreshDue) co_return cached;
    const std::optional<std::string> fresh = co_await fetchConfig();
    if (hasText(fresh)) co_return fresh;
    // A failed fetch falls back to the cached text even when it is stale: an old configuration is
    // better than none.
    if (hasText(cached)) co_return cached;
    co_return std::nullopt;
}

QCoro::Task<bool> TunnelConfigService::awaitEndpoint(bool persist, bool force) {
    QPointer<TunnelConfigService> self(this);
    if (RootClient::instance().hasEndpoint()) co_return true;
    const bool cacheToFallBackOn = cache_ && hasText(cache_->encodedConfig()) && persist && !force;
    if (cacheToFallBackOn) {
        // The caller has a cache to use: a slow discovery must not hold up the connect.
        if (bindings_.startupSequence) {
            base::TimedResult<void> waited =
                co_await base::withTimeout(bindings_.startupSequence(), kStartupWaitWithCache);
            // Giving up makes fetchConfig answer none, which sends getConfig to its cached text.
            if (waited.timedOut) co_return false;
        }
        // The startup sequence can end without an endpoint, so that is asked again, and only if
        // this service still exists.
        co_return self&& RootClient::instance().hasEndpoint();
    }
    // With no cache to fall back on, the wait has no time limit. True then says that the service
    // still exists, not that an endpoint was found.
    if (bindings_.startupSequence) co_await bindings_.startupSequence();
    co_return static_cast<bool>(self);
}

QCoro::Task<std::optional<std::string>> TunnelConfigService::fetchConfig(bool persist, bool force) {
    QPointer<TunnelConfigService> self(this);
    std::optional<std::string> out;
    try {
        const std::optional<std::string> token =
            bindings_.sessionToken ? bindings_.sessionToken() : std::optional<std::string>();
        if (!hasText(token)) co_return std::nullopt;
        if (!co_await awaitEndpoint(persist, force)) co_return std::nullopt;
        RootClient::instance().authorizeDirectCall(token);
        const ApiResponse<std::string> answer = co_await MemberApi().fetchConfigText();
        // The service may have been destroyed during the request, so `self` is tested before any
        // member is used.
        if (!self || answer.code != 0 || !hasText(answer.data)) co_return std::nullopt;
        // A configuration that would not decode must not replace a working cache.
        if (const base::Result<base::Json> decoded = decodeTunnelConfig(*answer.data); !decoded) {
            base::logWarning(kTag, "Error fetching config: " + decoded.error());
            co_return std::nullopt;
        }
        // Without `persist`, the cache and the due flag stay as they are, while the user record
        // and the signal still get the new text.
        if (persist && self->cache_) {
            (void)self->cache_->setEncodedConfig(*answer.data);
            self->configRefreshDue_ = false;
        }
        if (self->bindings_.putInUserRecord) self->bindings_.putInUserRecord(*answer.data);
        emit self->changed();
        out = answer.data;
    } catch (const std::exception& e) {
        // Exceptions end here, so callers see a failed fetch only as a missing value.
        base::logWarning(kTag, "Error fetching config: " + errorTextForm(e));
        out.reset();
    }
    co_return out;
}

void TunnelConfigService::usageWentOverQuota() {
    if (!tunnelBusy()) {
        base::spawn(refreshConfigNow(), std::string(kTag));
        return;
    }
    // tunnelBusy() answered true, which proves that ostrel_ is set.
    base::logInfo(kTag, "over-quota config refresh skipped: tunnel is " +
                            std::string(tunnelStatusText(ostrel_->status())));
    // fetchConfig clears the flag once it has stored an answer; after a failed fetch it stays set,
    // and the next getConfig with an idle tunnel tries again.
    configRefreshDue_ = true;
}

void TunnelConfigService::storeEncodedConfig(const std::string& text) {
    // The order matches the one after a fetch: cache, user record, then the signal, so listeners
    // run after both updates were requested.
    if (cache_) (void)cache_->setEncodedConfig(text);
    if (bindings_.putInUserRecord) bindings_.putInUserRecord(text);
    emit changed();
}

}  // namespace app
