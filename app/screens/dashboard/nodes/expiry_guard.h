#pragma once
// Keeps a running tunnel from outliving the membership: whenever the account
// changes, every 60 s and at each return to the foreground it checks the
// expiry, stops a Started tunnel once the expiry lies in the past, confirms
// the stop within 2 s and warns once per expiry episode.
//
//   auto* expiry = new app::ExpiryGuard(services, pageItem, screen);
//   expiry->attachApiProviderWatch();   // after the first frame
//   ...
//   expiry->dispose();
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "app/screens/dashboard/dashboard_services.h"
#include "app/vpn/channel/tunnel_status.h"
#include "base/timers.h"

namespace app {

class OstrelProvider;

class ExpiryGuard : public QObject {
    Q_OBJECT
public:
    static constexpr base::Millis kCheckInterval{60'000};
    static constexpr base::Millis kStopPollInterval{100};
    static constexpr int kStopPolls = 20;
    static constexpr base::Millis kNoticeDuration{3000};

    // `context` is the dashboard's view: it going away ends the checks.
    ExpiryGuard(DashboardServices services, QObject* context, QObject* parent = nullptr);
    ~ExpiryGuard() override;

    // Listens to the account, arms the periodic check and checks once.
    void attachApiProviderWatch();
    void onAppLifecycleChanged(Qt::ApplicationState state);
    // The timer cancelled and the listener removed.
    void dispose();

    // The status read anew at each poll; none when it cannot be read.
    using StatusGetter = std::function<std::optional<TunnelStatus>()>;
    // True once the status is anything but Started; false after 20 polls 100 ms apart.
    static QCoro::Task<bool> waitUntilNotStarted(StatusGetter status);

    bool expiryNoticeShown() const { return expiryNoticeShown_; }
    bool expiryDisconnectRunning() const { return expiryDisconnectRunning_; }
    bool checking() const { return expiryTimer_.active(); }
    bool listening() const { return !watchedApiProvider_.isNull(); }

public slots:
    void checkExpiryDisconnect();

private:
    QCoro::Task<void> expiryDisconnect(OstrelProvider* provider);
    QCoro::Task<void> refreshMembershipAfterExpiry();
    bool mounted() const { return !disposed_ && !context_.isNull(); }
    std::optional<std::string> dashboardExpiryText() const;

    DashboardServices services_;
    QPointer<QObject> context_;
    bool disposed_ = false;
    QPointer<QObject> watchedApiProvider_;
    base::TimerHandle expiryTimer_;
    bool expiryDisconnectRunning_ = false;
    bool expiryNoticeShown_ = false;
};

}  // namespace app
