/*
 * Fetches a tunnel configuration, rewrites it for the chosen node and route mode, and restarts a
 * Started tunnel with it; it also refreshes account data and measures server latency. A node
 * choice enters at applyConfigAndRestart; a mode switch stores the mode first and then takes the
 * same path, with stop, wait and start in restartWith. The controller, the view or the tunnel may
 * go away during an await, so methods that carry on afterwards take a QPointer to this up front
 * and test it before touching members.
 */
#include "app/screens/dashboard/nodes/node_choice_controller.h"

#include "app/api/membership/membership_cache.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/dashboard/nodes/node_account.h"
#include "app/screens/dashboard/nodes/node_dialogs.h"
#include "app/screens/dashboard/nodes/server_probe.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/prepare_tunnel_config.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {
constexpr std::string_view kTag = "Dashboard";

// A missing configuration and an empty one are treated alike.
bool choiceHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// The background list load of the picker: its errors change nothing.
QCoro::Task<void> loadServersQuietly(NodeAccount* account) {
    try {
        co_await account->loadServers(false);
    } catch (...) {
    }
}
}  // namespace

NodeChoiceController::NodeChoiceController(DashboardServices services, QObject* context, QObject* parent)
    : QObject(parent), services_(std::move(services)), context_(context) {}

NodeChoiceController::~NodeChoiceController() { dispose(); }

// Runs again from the destructor after an explicit call, so the second pass must do nothing.
void NodeChoiceController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (latencyCancelToken_) latencyCancelToken_->cancel();
}

// These three getters give null once the view is gone, but they do not look at disposed_; callers
// that need both ask mounted() as well.
NodeAccount* NodeChoiceController::account() const { return context_ ? services_.nodeAccount : nullptr; }
OstrelProvider* NodeChoiceController::ostrel() const { return context_ ? services_.ostrel : nullptr; }
SettingsStore* NodeChoiceController::settings() const { return context_ ? services_.settings : nullptr; }

// Takes the message as a member function pointer, so the text is looked up only after the view,
// the messenger and the localizations are known to exist; if one is missing, nothing is shown.
void NodeChoiceController::sayError(std::string_view (AppLocalizations::*message)() const) const {
    if (!mounted() || !services_.messenger) return;
    if (const AppLocalizations* t = services_.localizations())
        services_.messenger->showError(std::string((t->*message)()));
}

// With {.zone = "DE"} and a Started tunnel this takes the configuration from getTunnelConfig,
// stores DE as the zone, rewrites the text for DE and restarts. Without an account or a session it
// ends before anything is stored or shown.
QCoro::Task<void> NodeChoiceController::applyConfigAndRestart(ApplyConfigOptions options) {
    QPointer<NodeChoiceController> self(this);
    NodeAccount* api = account();
    if (!api || !api->hasSession()) co_return;
    // Taken as QPointers before the fetch: an object deleted while the fetch runs then reads as
    // null below.
    QPointer<SettingsStore> store(settings());
    QPointer<MembershipCache> zones(context_ ? services_.membership : nullptr);
    QPointer<OstrelProvider> tunnel(ostrel());

    std::optional<std::string> config;
    bool failed = false;
    try {
        if (options.fresh)
            config = co_await api->fetchFreshTunnelConfig();
        else
            config = co_await api->getTunnelConfig();
    } catch (const std::exception& e) {
        base::logWarning(kTag, std::string("Error fetching config: ") + e.what());
        failed = true;
    } catch (...) {
        failed = true;
    }
    // Has to come before the failure branch, because sayError is itself a member call.
    if (!self) co_return;
    if (failed || !choiceHasText(config)) {
        // Without a configuration the choice is not stored either.
        sayError(&AppLocalizations::serviceConfigurationNotAvailable);
        co_return;
    }

    // With keepNode the zone in the options is ignored and the stored one is used. Otherwise the
    // given zone is stored, including the empty one of the automatic choice.
    std::optional<std::string> node = options.zone;
    if (options.keepNode) {
        node = zones ? zones->selectedZone() : std::nullopt;
    } else if (zones) {
        (void)zones->setSelectedZone(options.zone);
    }
    // Read after the fetch, so a caller that changes the mode must have stored it before calling
    // here.
    const bool global = store ? store->routeModeGlobal() : false;
    const ConnectReorder reorder = services_.reorder;
    std::string prepared = co_await prepareTunnelConfig(*config, global, node, reorder);
    if (!self || !mounted()) co_return;
    // The configuration is kept as fetched; the text rewritten for node and mode goes only to the
    // restart.
    lastConfig_ = config;
    if (configSink_) configSink_(*config);

    // The status is read this late on purpose of order: a tunnel that stopped during the fetch is
    // not started again by this call.
    if (tunnel && tunnel->status() == TunnelStatus::Started && options.restart)
        co_await restartWith(tunnel.data(), std::move(prepared));
}

// The same toggle call does both halves: without a configuration it stops the Started tunnel, with
// the prepared text it starts it again. That is why the second call waits for Stopped.
QCoro::Task<void> NodeChoiceController::restartWith(OstrelProvider* provider, std::string prepared) {
    QPointer<NodeChoiceController> self(this);
    QPointer<OstrelProvider> tunnel(provider);
    QPointer<QObject> context = context_;
    try {
        co_await tunnel->toggleTunnel(context, std::nullopt);
        // At most 20 polls 200 ms apart, about 4 s. A tunnel that stops after 500 ms is noticed by
        // the fourth look, at about 600 ms; one that is deleted ends the wait too.
        for (int poll = 0; poll < kStopPolls; ++poll) {
            if (!tunnel || tunnel->status() == TunnelStatus::Stopped) break;
            co_await base::sleepFor(kStopPollInterval);
        }
        if (!self) co_return;
        // Three outcomes follow: stopped with the view present starts again, stopped without a
        // view stays down silently, and not stopped is reported to the user.
        const bool stopped = tunnel && tunnel->status() == TunnelStatus::Stopped;
        if (stopped && mounted()) {
            co_await tunnel->toggleTunnel(context, prepared);
        } else if (!stopped) {
            // The old tunnel would stay down without a word: tell the user the start did not happen.
            base::logWarning(kTag,
                             "Error restarting service with new config: the tunnel did not stop in time");
            sayError(&AppLocalizations::failedToStartService);
        }
    } catch (const std::exception& e) {
        base::logWarning(kTag, std::string("Error restarting service with new config: ") + e.what());
        if (self) sayError(&AppLocalizations::failedToStartService);
    }
}

// Asking for the mode already stored ends here, without a changed() signal or a fetch.
QCoro::Task<void> NodeChoiceController::switchRouteMode(bool global) {
    QPointer<NodeChoiceController> self(this);
    QPointer<SettingsStore> store(settings());
    if (!store || global == store->routeModeGlobal()) co_return;
    QPointer<OstrelProvider> tunnel(ostrel());
    // Sampled before the switch, since it decides the restart later. Started and switched live
    // gives restart false, Started and not switched gives true, and a tunnel that was not Started
    // gives false.
    const bool wasStarted = tunnel && tunnel->status() == TunnelStatus::Started;
    routeModeSwitching_ = true;
    emit changed();
    try {
        // Must precede applyConfigAndRestart, which takes the mode from the store and not from an
        // argument.
        store->setRouteModeGlobal(global);
        if (!mounted()) co_return;
        bool switchedLive = false;
        if (wasStarted && tunnel) {
            switchedLive = co_await tunnel->selectRouteMode(global);
            if (!self || !mounted()) co_return;
        }
        // A host that cannot switch the running tunnel gets the new mode by a restart.
        ApplyConfigOptions refetch{
            .zone = std::nullopt, .fresh = true, .keepNode = true, .restart = wasStarted && !switchedLive};
        co_await applyConfigAndRestart(std::move(refetch));
        if (!self || !mounted()) co_return;
        routeModeSwitching_ = false;
        emit changed();
    } catch (...) {
        // The flag is lowered before the error travels on; otherwise a view bound to
        // routeModeSwitching would stay in the switching state.
        if (self && mounted()) {
            routeModeSwitching_ = false;
            emit changed();
        }
        throw;
    }
}

// Public data, configuration and membership are fetched one after another, then the latency test
// is forced. A membership error is logged and the test still runs; an error from the first two
// calls ends the refresh.
QCoro::Task<void> NodeChoiceController::refreshDashboard() {
    QPointer<NodeChoiceController> self(this);
    if (NodeAccount* api = account()) {
        co_await api->refreshPublicData(true);
        if (!self) co_return;
        co_await api->fetchFreshTunnelConfig();
        if (!self) co_return;
        try {
            co_await api->refreshMembership();
        } catch (const std::exception& e) {
            base::logWarning(kTag, std::string("Error refreshing membership status: ") + e.what());
        } catch (...) {
            base::logWarning(kTag, "Error refreshing membership status: unknown error");
        }
        if (!self) co_return;
        if (mounted()) emit changed();
    }
    latencyProgress_.reset();
    latencyTestStarted_ = false;
    co_await runServerLatencyTest(true);
}

QCoro::Task<void> NodeChoiceController::reloadServerList() {
    if (NodeAccount* api = account()) co_await api->loadServers(false);
}

QCoro::Task<void> NodeChoiceController::runServerLatencyTest(bool force) {
    QPointer<NodeChoiceController> self(this);
    if (latencyTestStarted_ && !force) co_return;
    // Set before the list load is awaited, so a second unforced call made during the load returns
    // at once.
    latencyTestStarted_ = true;
    co_await reloadServerList();
    if (!self || !mounted()) co_return;
    NodeAccount* api = account();
    if (!api) co_return;
    std::vector<base::Json> servers = api->serverList();
    if (servers.empty()) co_return;
    // Twelve servers start as {12, 0, none}; the reports below advance it.
    latencyProgress_ = ProbeProgress{static_cast<int>(servers.size()), 0, std::nullopt};
    // Both runs would report into the same latencyProgress_, so the earlier one is cancelled
    // before its successor starts.
    if (latencyCancelToken_) latencyCancelToken_->cancel();
    latencyCancelToken_ = CancelToken::create();
    // The probe is not awaited and can outlast the controller, and refreshDashboard may have reset
    // the progress meanwhile; such reports are dropped.
    ServerProbeReport report = [self](const base::Json&, std::optional<int> latencyMs) {
        if (!self || !self->mounted() || !self->latencyProgress_) return;
        self->latencyProgress_->report(latencyMs);
    };
    base::spawn(
        probeServerList(std::move(servers), latencyCancelToken_, std::move(report), services_.serverProber),
        std::string(kTag));
}

QCoro::Task<void> NodeChoiceController::openNodePicker() {
    QPointer<NodeChoiceController> self(this);
    if (NodeAccount* api = account()) {
        // An empty list is awaited so that the picker has rows to open with. A known list is shown
        // at once and reloaded in the background.
        if (api->serverList().empty())
            co_await reloadServerList();
        else
            base::spawn(loadServersQuietly(api), std::string(kTag));
    }
    if (!self || !mounted()) co_return;
    co_await presentNodePicker(context_.data(), this);
}

void NodeChoiceController::showRouteModeDialog() {
    if (!mounted()) return;
    const SettingsStore* store = settings();
    presentRouteModeDialog(context_.data(), this, store ? store->routeModeGlobal() : false);
}

void NodeChoiceController::openPicker() { base::spawn(openNodePicker(), std::string(kTag)); }

void NodeChoiceController::chooseRouteMode(bool global) {
    base::spawn(switchRouteMode(global), std::string(kTag));
}

void NodeChoiceController::refresh() { base::spawn(refreshDashboard(), std::string(kTag)); }

}  // namespace app
