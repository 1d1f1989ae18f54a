#pragma once
// The dashboard's controller: the connect road behind the status orb (checks,
// configuration, start, a check 5 s later with one retry on a fresh
// configuration, keeping the configuration that came up), the stuck-connect
// watchdog and the report of a connect that failed for good.
//
//   auto* screen = new app::DashboardScreen(services, pageItem);
//   screen->attach();
//   screen->tap();                                       // the orb's tap action
//
// The screen lives as long as its page; dispose() (or destruction) ends its timers.
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "app/screens/dashboard/dashboard_services.h"
#include "app/screens/dashboard/visual_state.h"
#include "base/timers.h"

namespace app {

class AppLocalizations;
class ConnectAccount;
enum class OstrelMessengerType;
class OstrelProvider;
class MembershipCache;
class SettingsStore;

class DashboardScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the dashboard page's model")
    Q_PROPERTY(app::tunnel::TunnelStatus status READ status NOTIFY changed)
    Q_PROPERTY(bool busy READ busyOrPending NOTIFY changed)
    Q_PROPERTY(bool tunnelBusy READ tunnelBusy NOTIFY changed)
    Q_PROPERTY(QString visualState READ visualStateName NOTIFY changed)
    Q_PROPERTY(bool connectFailed READ connectFailed NOTIFY changed)
    Q_PROPERTY(bool reportingFailure READ reportingFailure NOTIFY changed)
    Q_PROPERTY(QString orbLabel READ orbLabel NOTIFY changed)
    Q_PROPERTY(QString orbDescription READ orbDescription NOTIFY changed)

public:
    static constexpr base::Millis kConnectCheckDelay{5000};
    static constexpr base::Millis kWatchdogDelay{5000};
    static constexpr base::Millis kWatchdogRecheck{1000};
    static constexpr base::Millis kTicketCreatedDuration{5000};

    // The app's lifecycle state (in front when Qt::ApplicationActive).
    using LifecycleState = std::function<Qt::ApplicationState()>;

    // A catalogue message without arguments.
    using Message = std::string_view (AppLocalizations::*)() const;

    // `context` is the control's view: it going away unmounts the road.
    DashboardScreen(DashboardServices services, QObject* context, QObject* parent = nullptr);
    ~DashboardScreen() override;

    void setLifecycleState(LifecycleState state) { lifecycle_ = std::move(state); }

    // Listens to the tunnel notifier: every change re-evaluates the watchdog.
    void attach();
    // Timers cancelled; the screen does nothing more (an open dialog stays).
    void dispose();

    // The orb's tap action (runs onConnectPressed without waiting).
    Q_INVOKABLE void tap();
    // The status card's tap while the connect has failed.
    Q_INVOKABLE void report();

    QCoro::Task<void> onConnectPressed();
    QCoro::Task<void> reportConnectFailure();
    // The status card's post-frame step while Started and a connect is under way.
    Q_INVOKABLE void onStartedAfterConnect();

    void updateConnectWatchdog();
    bool isConnectWatchdogNeeded() const;

    // State of the road, for the layout and for tests.
    bool connectInProgress() const { return connectInProgress_; }
    bool pendingConnect() const { return pendingConnect_; }
    bool connectFailed() const { return connectFailed_; }
    bool reportingFailure() const { return reportingFailure_; }
    const std::optional<std::string>& lastConfig() const { return lastConfig_; }
    bool firstCheckPending() const { return firstCheckTimer_.active(); }
    bool retryCheckPending() const { return retryCheckTimer_.active(); }
    bool watchdogPending() const { return watchdogTimer_.active(); }

    BrandConnectionVisualState visualState() const;
    bool busyOrPending() const;
    bool tunnelBusy() const;
    // The visual state's name, the orb's label and description.
    QString visualStateName() const;
    QString orbLabel() const;
    QString orbDescription() const;

signals:
    void changed();

private:
    QCoro::Task<void> onFirstConnectCheck();
    QCoro::Task<void> onRetryConnectCheck();
    QCoro::Task<bool> confirmMembershipBeforeConnect(ConnectAccount* account);
    QCoro::Task<void> showStuckConnectDialog();
    void onConnectWatchdogFired();
    void scheduleWatchdogRecheck();
    void armFirstCheck();
    void armRetryCheck();
    void endConnectAttempt();

    bool mounted() const { return !disposed_; }
    bool contextMounted() const { return !context_.isNull(); }
    OstrelProvider* ostrel() const;
    SettingsStore* settings() const;
    MembershipCache* membershipCache() const;
    std::optional<std::string> text(Message message) const;
    void say(OstrelMessengerType kind, Message message) const;
    void go(const QString& location) const;
    std::optional<std::string> dashboardExpiryText(ConnectAccount* account) const;
    TunnelStatus status() const;

    DashboardServices services_;
    QPointer<QObject> context_;
    QPointer<OstrelProvider> listened_;
    LifecycleState lifecycle_;
    bool disposed_ = false;

    // The connect road.
    std::optional<std::string> lastConfig_;
    bool connectInProgress_ = false;
    bool pendingConnect_ = false;
    bool connectFailed_ = false;
    std::optional<std::string> firstConfigToConfirm_;
    std::optional<std::string> retryConfigToConfirm_;
    base::TimerHandle firstCheckTimer_;
    base::TimerHandle retryCheckTimer_;
    // Captured at the tap for the checks that follow it.
    ConnectAccount* tapAccount_ = nullptr;
    QPointer<SettingsStore> tapSettings_;
    QPointer<MembershipCache> tapMembership_;

    // The watchdog and the report.
    base::TimerHandle watchdogTimer_;
    bool watchdogNeeded_ = false;
    bool stuckDialogShown_ = false;
    bool reportingFailure_ = false;
};

}  // namespace app
