/*
 * Builds the callbacks through which node selection reads the tunnel provider, the configuration
 * store, the membership cache and the host, and hands them over in a single attach() call. Most
 * sources are held by guarded pointers, so a callback that runs after its source is destroyed
 * returns a fallback. The connect-time reorder goes to the same process-wide instance.
 */
#include "app/vpn/watchers/node_selection_attach.h"

#include <QPointer>

#include "app/api/membership/membership_cache.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/tunnel_config_cache.h"
#include "app/vpn/selection/node_catalogue_source.h"
#include "app/vpn/selection/node_selection.h"

namespace app {

namespace {

// Takes the guarded pointer by value, so the coroutine frame holds its own copy.
QCoro::Task<TunnelStatus> askHost(QPointer<OstrelChannel> channel) {
    if (!channel) co_return TunnelStatus::Stopped;
    co_return co_await channel->getOstrelStatus();
}

// Both parameters are taken by value and moved on, so nothing refers back to the caller's
// variables while the task is suspended.
QCoro::Task<std::shared_ptr<const base::Json>> reorderWithNodeSelection(
    std::shared_ptr<const base::Json> config, std::string entry) {
    auto reorder = NodeSelection::instance().reorderForConnect(std::move(config), std::move(entry));
    co_return co_await std::move(reorder);
}

}  // namespace

HostStatusQuery hostStatusOf(OstrelChannel* channel) {
    QPointer<OstrelChannel> guarded(channel);
    // The channel is tested on each query, not when the function is built.
    return [guarded] { return askHost(guarded); };
}

void attachNodeSelection(NodeCatalogueSource* apiProvider, TunnelConfigCache* configs,
                         MembershipCache* membership, HostStatusQuery hostStatus,
                         OstrelProvider* ostrelProvider) {
    QPointer<OstrelProvider> provider(ostrelProvider);
    QPointer<TunnelConfigCache> store(configs);
    QPointer<MembershipCache> zones(membership);
    NodeSelectionBindings b;
    b.listenStatus = [provider](QObject* context, std::function<void()> listener) {
        if (!provider) return QMetaObject::Connection();
        return QObject::connect(provider.data(), &OstrelProvider::changed, context, std::move(listener));
    };
    // Falls back to Stopped without a provider, where the connection watcher's status function
    // reports Unknown.
    b.status = [provider] { return provider ? provider->status() : TunnelStatus::Stopped; };
    b.busy = [provider] { return provider && provider->isBusy(); };
    b.listenSettings = [store](QObject* context, std::function<void()> listener) {
        if (!store) return QMetaObject::Connection();
        return QObject::connect(store.data(), &TunnelConfigCache::changed, context, std::move(listener));
    };
    b.encodedConfig = [store] {
        // A destroyed store and a store without a configuration both read as an empty string, so
        // the receiver cannot tell them apart.
        return store ? store->encodedConfig().value_or(std::string()) : std::string();
    };
    b.nodeChoice = [zones] { return zones ? zones->selectedZone().value_or(std::string()) : std::string(); };
    // Both caches are read when made: nothing to wait for.
    b.isCountryRestricted = [apiProvider](const std::string& country) {
        // A plain pointer: the test covers a null argument to attachNodeSelection(), not an object
        // destroyed later.
        return apiProvider && apiProvider->isCountryRestricted(country);
    };
    b.hostStatus = std::move(hostStatus);
    NodeSelection::instance().attach(std::move(b));
}

void detachNodeSelection() { NodeSelection::instance().detach(); }

ConnectReorder nodeSelectionReorder() { return reorderWithNodeSelection; }

}  // namespace app
