#pragma once
// The app-wide notifier of what the tunnel is doing: the host's last status,
// a busy flag while a start or stop is under way, when the tunnel came up,
// and the tail of the tunnel's log. It starts and stops the tunnel on request.
//
//   auto* ostrel = new app::OstrelProvider(&app::OstrelChannel::start(messenger), l10n, messenger, root);
//   co_await ostrel->toggleTunnel(page, encodedConfig);
//
// changed() follows every change; QML reads the properties below.
#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "app/api/session/session_tunnel.h"
#include "app/l10n/localization_scope.h"
#include "app/vpn/channel/service_log.h"
#include "app/vpn/channel/tunnel_status.h"
#include "base/time.h"
#include "base/timers.h"

namespace app {

class AppLocalizations;
class ErrorToasts;
class LocalizationScope;
class OstrelChannel;

// A colour with its lighter and darker shades.
struct ColorSwatch {
    QColor primary;
    QColor lighter;
    QColor darker;
};

class OstrelProvider : public QObject, public SessionTunnel {
    Q_OBJECT
    Q_PROPERTY(app::tunnel::TunnelStatus status READ status NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(bool isIdle READ isIdle NOTIFY changed)
    // Invalid while the tunnel is not up.
    Q_PROPERTY(QDateTime connectedSince READ connectedSinceTime NOTIFY changed)
    Q_PROPERTY(QStringList serviceLogs READ serviceLogList NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColorPrimary NOTIFY changed)
    Q_PROPERTY(QColor statusColorLighter READ statusColorLighter NOTIFY changed)
    Q_PROPERTY(QColor statusColorDarker READ statusColorDarker NOTIFY changed)

public:
    static constexpr base::Millis kRuleSetRefreshDelay{600'000};
    static constexpr base::Millis kLogTailInterval{1000};
    static constexpr base::Millis kPermissionGrantedPause{800};

    // Listens to the channel's status stream and asks for the status and the log file at once.
    // Its texts come from `l10n` (English without one), its failures go to `toasts`.
    explicit OstrelProvider(OstrelChannel* channel, const LocalizationScope* l10n = nullptr,
                            ErrorToasts* toasts = nullptr, QObject* parent = nullptr);
    ~OstrelProvider() override;

    TunnelStatus status() const { return status_; }
    bool isBusy() const { return isBusy_; }
    bool isIdle() const { return !isBusy_; }
    const std::optional<base::UtcTime>& connectedSince() const { return connectedSince_; }
    bool ruleSetRefreshDone() const { return ruleSetRefreshDone_; }
    // A copy of the held log lines, oldest first.
    std::vector<std::string> serviceLogs() const;

    // The catalogue's text for the state, in the language in force.
    Q_INVOKABLE QString statusLabel() const;
    ColorSwatch statusColor() const;

    // Starts or stops the tunnel. Failures are told by an error toast on
    // `context` while it lives; `config` is the encoded configuration.
    QCoro::Task<void> toggleTunnel(QPointer<QObject> context, std::optional<std::string> config);
    // Switches a running tunnel's route mode; false when not up or not done.
    QCoro::Task<bool> selectRouteMode(bool global);

    // ---- SessionTunnel ----
    bool tunnelUp() const override { return status_ == TunnelStatus::Started; }
    QCoro::Task<void> stopTunnel() override { return toggleTunnel(nullptr, std::nullopt); }
    QCoro::Task<void> refreshStatus();

    Q_INVOKABLE void clearServiceLogs();
    Q_INVOKABLE QString exportServiceLogs() const;

    // Life-cycle callback: acts when the application becomes active again.
    void appLifecycleChanged(Qt::ApplicationState state);
    // The dispose step: timers stopped, the channel's status stream closed.
    void disposeOstrelProvider();

signals:
    void changed();
    // The rule-set files of the present connection should be refreshed.
    void ruleSetRefreshRequested();

private:
    void statusChanged(TunnelStatus status);
    void connectionCameUp();
    void scheduleRuleSetRefresh();
    void requestRuleSetRefresh();
    QCoro::Task<void> resumed();
    void checkRuleSetRefreshDue();
    QCoro::Task<void> initServiceLogFile();
    void startServiceLogTail();
    void tailServiceLog();
    void showError(const QPointer<QObject>& context,
                   std::string_view (AppLocalizations::*text)() const) const;
    void showError(const QPointer<QObject>& context, const std::string& text) const;

    QDateTime connectedSinceTime() const;
    QStringList serviceLogList() const;
    QColor statusColorPrimary() const { return statusColor().primary; }
    QColor statusColorLighter() const { return statusColor().lighter; }
    QColor statusColorDarker() const { return statusColor().darker; }

    const AppLocalizations& catalogue() const;

    QPointer<OstrelChannel> channel_;
    QPointer<const LocalizationScope> l10n_;
    ErrorToasts* toasts_;
    TunnelStatus status_ = TunnelStatus::Stopped;
    bool isBusy_ = false;
    std::optional<base::UtcTime> connectedSince_;
    bool ruleSetRefreshDone_ = false;
    base::TimerHandle ruleSetRefreshTimer_;
    base::TimerHandle logTailTimer_;
    ServiceLog serviceLog_;
    bool disposed_ = false;
};

}  // namespace app
