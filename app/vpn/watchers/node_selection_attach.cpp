#include "app/vpn/watchers/node_selection_attach.h"

#include "app/foundation/settings_store.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/selection/node_catalogue_source.h"
#include "app/vpn/selection/node_selection.h"

#include <QPointer>

namespace app {

namespace {

QCoro::Task<TunnelStatus> askHost(QPointer<OstrelChannel> channel) {
    if (!channel) co_return TunnelStatus::Stopped;
    co_return co_await channel->getOstrelStatus();
}

QCoro::Task<void> awaitLoaded(QPointer<SettingsStore> settings) {
    if (!settings) co_return;
    auto loaded = settings->loaded();
    // The load never hangs; the limit only keeps a broken store from holding probing off forever.
    co_await loaded.wait(std::chrono::hours(1));
}

QCoro::Task<std::string> reorderWithNodeSelection(std::string encoded, std::string entry) {
    co_return co_await NodeSelection::instance().reorderForConnect(std::move(encoded), std::move(entry));
}

}  // namespace

HostStatusQuery hostStatusOf(OstrelChannel* channel) {
    QPointer<OstrelChannel> guarded(channel);
    return [guarded] { return askHost(guarded); };
}

void attachNodeSelection(NodeCatalogueSource* apiProvider, SettingsStore* settings, HostStatusQuery hostStatus,
                         OstrelProvider* ostrelProvider) {
    QPointer<OstrelProvider> provider(ostrelProvider);
    QPointer<SettingsStore> store(settings);
    NodeSelectionBindings b;
    b.listenStatus = [provider](QObject* context, std::function<void()> listener) {
        if (!provider) return QMetaObject::Connection();
        return QObject::connect(provider.data(), &OstrelProvider::changed, context, std::move(listener));
    };
    b.status = [provider] { return provider ? provider->status() : TunnelStatus::Stopped; };
    b.busy = [provider] { return provider && provider->isBusy(); };
    b.listenSettings = [store](QObject* context, std::function<void()> listener) {
        if (!store) return QMetaObject::Connection();
        return QObject::connect(store.data(), &SettingsStore::changed, context, std::move(listener));
    };
    b.encodedConfig = [store] { return store ? store->encodedConfig().value_or(std::string()) : std::string(); };
    b.nodeChoice = [store] { return store ? store->selectedZone().value_or(std::string()) : std::string(); };
    b.settingsLoaded = [store] { return awaitLoaded(store); };
    b.isCountryRestricted = [apiProvider](const std::string& country) {
        return apiProvider && apiProvider->isCountryRestricted(country);
    };
    b.hostStatus = std::move(hostStatus);
    NodeSelection::instance().attach(std::move(b));
}

void detachNodeSelection() { NodeSelection::instance().detach(); }

ConnectReorder nodeSelectionReorder() { return reorderWithNodeSelection; }

}  // namespace app
