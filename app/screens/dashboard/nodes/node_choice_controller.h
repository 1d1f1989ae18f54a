#pragma once
// The dashboard's node choice, route-mode switch, refresh and server latency
// test. A new node is applied by rewriting the tunnel configuration for it and,
// while the tunnel is up, restarting it (stop, wait for Stopped, start with
// the rewrite). A route-mode switch acts live in a running tunnel and refetches
// the configuration for later connects.
//
//   auto* nodes = new app::NodeChoiceController(services, pageItem, screen);
//   co_await nodes->applyConfigAndRestart({.zone = "DE"});
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "app/screens/dashboard/dashboard_services.h"
#include "app/screens/dashboard/nodes/probe_progress.h"
#include "app/vpn/probe/cancel_token.h"
#include "base/timers.h"

namespace app {

class AppLocalizations;
class NodeAccount;
class OstrelProvider;
class SettingsStore;

struct ApplyConfigOptions {
    std::optional<std::string> zone;
    bool fresh = false;
    bool keepNode = false;
    bool restart = true;
};

class NodeChoiceController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool routeModeSwitching READ routeModeSwitching NOTIFY changed)

public:
    static constexpr base::Millis kStopPollInterval{200};
    static constexpr int kStopPolls = 20;

    // `context` is the dashboard's view: dialogs open over it, and it going
    // away unmounts the controller.
    NodeChoiceController(DashboardServices services, QObject* context, QObject* parent = nullptr);
    ~NodeChoiceController() override;

    // Told each configuration that an apply kept (the dashboard's last configuration).
    void setConfigSink(std::function<void(const std::string&)> sink) { configSink_ = std::move(sink); }

    QCoro::Task<void> applyConfigAndRestart(ApplyConfigOptions options);
    QCoro::Task<void> switchRouteMode(bool global);
    QCoro::Task<void> refreshDashboard();
    QCoro::Task<void> runServerLatencyTest(bool force = false);
    QCoro::Task<void> reloadServerList();
    // Loads the list (awaited when none is known yet) and opens the picker dialog.
    QCoro::Task<void> openNodePicker();
    void showRouteModeDialog();

    // For QML: the same operations, not awaited.
    Q_INVOKABLE void openPicker();
    Q_INVOKABLE void openRouteModeDialog() { showRouteModeDialog(); }
    Q_INVOKABLE void chooseRouteMode(bool global);
    Q_INVOKABLE void refresh();

    // Cancels the running latency test; nothing more is done afterwards.
    void dispose();

    bool routeModeSwitching() const { return routeModeSwitching_; }
    const DashboardServices& services() const { return services_; }
    const std::optional<std::string>& lastConfig() const { return lastConfig_; }
    bool latencyTestStarted() const { return latencyTestStarted_; }
    const std::optional<ProbeProgress>& latencyProgress() const { return latencyProgress_; }
    const CancelTokenPtr& latencyCancelToken() const { return latencyCancelToken_; }

signals:
    void changed();

private:
    bool mounted() const { return !disposed_ && !context_.isNull(); }
    NodeAccount* account() const;
    OstrelProvider* ostrel() const;
    SettingsStore* settings() const;
    void sayError(std::string_view (AppLocalizations::*message)() const) const;
    QCoro::Task<void> restartWith(OstrelProvider* provider, std::string prepared);

    DashboardServices services_;
    QPointer<QObject> context_;
    bool disposed_ = false;
    std::function<void(const std::string&)> configSink_;
    std::optional<std::string> lastConfig_;
    bool routeModeSwitching_ = false;
    bool latencyTestStarted_ = false;
    CancelTokenPtr latencyCancelToken_;
    std::optional<ProbeProgress> latencyProgress_;
};

}  // namespace app
