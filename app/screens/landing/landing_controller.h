#pragma once
// The landing page's behaviour behind LandingPage.qml: after the first frame it
// opens the dashboard at once from the local caches (warm start), or verifies
// the cached endpoint, or shows the seven discovery steps; it opens the session
// and the public data, then leaves for "/dashboard". After a failed discovery
// it waits with the failure block and runs the start-up sequence again when
// the network comes back, and on a growing back-off meanwhile.
//
//   LandingController { id: controller; page: landingPage; context: landingPage.context }
//
// It starts with the page; what it works with comes from its context.
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <string>

#include "app/api/network_manager.h"
#include "app/screens/landing/connectivity_watch.h"
#include "app/screens/landing/landing_context.h"
#include "app/screens/landing/landing_services.h"
#include "base/async.h"
#include "base/timers.h"

namespace app {

class MembershipCache;
class SettingsStore;

// The session bootstrap: the auth check (8 s), a silent guest account when there
// is no session (10 s), then the plans and bonuses (8 s); failures and time-outs
// are logged and passed over.
QCoro::Task<void> bootstrapSessionWith(std::shared_ptr<LandingServices> services);

class LandingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(app::LandingContext* context READ context WRITE setContext NOTIFY contextChanged)
    // Seven maps {name, icon, glyph, family, weight, status, color}, in step order.
    Q_PROPERTY(QVariantList steps READ stepsForView NOTIFY changed)
    Q_PROPERTY(bool helpRevealed READ helpRevealed NOTIFY changed)
    Q_PROPERTY(double exitProgress READ exitProgress NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString versionLabel READ versionLabel NOTIFY changed)
    Q_PROPERTY(QString debugTitle READ debugTitle NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(QStringList failureLines READ failureLines NOTIFY changed)

public:
    static constexpr base::Millis kExitDuration{500};
    static constexpr base::Millis kExitFrame{16};
    static constexpr base::Millis kHelpRevealDelay{1500};
    static constexpr base::Millis kDashboardExitDelay{5000};
    static constexpr base::Millis kReadinessPoll{100};
    static constexpr base::Millis kSettingsLoadLimit{1500};
    static constexpr base::Millis kAuthCheckLimit{8000};
    static constexpr base::Millis kGuestAccountLimit{10000};
    static constexpr base::Millis kPublicDataLimit{8000};
    // Back-off of the start-up retries while the page waits after a failure.
    static constexpr base::Millis kRetryFirst{5000};
    static constexpr base::Millis kRetryMax{60000};

    explicit LandingController(QObject* parent = nullptr);
    ~LandingController() override;

    QQuickItem* page() const { return page_.data(); }
    // Setting the page starts the page's life: the flow begins after its first frame.
    void setPage(QQuickItem* page);
    LandingContext* context() const { return context_.data(); }
    void setContext(LandingContext* context);

    bool helpRevealed() const { return helpRevealed_; }
    double exitProgress() const { return exitProgress_; }
    // Waiting after a failed discovery, with the retries armed.
    bool waitingForRecovery() const { return recovering_; }

    QVariantList stepsForView() const;
    QString title() const;
    QString subtitle() const;
    QString versionLabel() const;
    QString debugTitle() const;
    QString hintText() const;
    QStringList failureLines() const;

    // Pieces of the flow (reachable for tests).
    static bool isEndpointVerified();
    static bool shouldShowSteps(const StepMap& stepsNow);

signals:
    void pageChanged();
    void contextChanged();
    // Redraw.
    void changed();

private:
    void initLandingPage();
    QCoro::Task<void> runLandingStartup();
    QCoro::Task<bool> checkWarmStart(SettingsStore* settings, MembershipCache* membership);
    QCoro::Task<void> bootstrapSession();
    base::Shared<void> waitForLandingReady(base::Shared<void> start);
    QCoro::Task<void> retryStartup();

    bool mounted() const { return page_ && !disposed_; }
    void redraw();
    void onDiscoveryStep(DiscoveryStepState state);
    void scheduleHelpReveal();
    void scheduleDashboardExit();
    void playExitThenLeave();
    void goToDashboard();
    void resetLandingSteps();
    void showOnlyVerification();
    void logLanding(const std::string& text);
    void startRecovery();
    void scheduleRetry();
    void stopRecovery();
    void disposeLandingPage();

    const AppLocalizations* localizations() const;

    QPointer<QQuickItem> page_;
    QPointer<LandingContext> context_;
    bool started_ = false;
    bool initialised_ = false;
    QMetaObject::Connection windowWait_;
    bool disposed_ = false;
    std::shared_ptr<LandingServices> services_;
    QPointer<SettingsStore> settings_;
    QMetaObject::Connection stepSubscription_;
    QMetaObject::Connection settingsSubscription_;
    StepMap steps_;
    bool helpRevealed_ = false;
    base::TimerHandle helpTimer_;
    bool verifyingCachedEndpoint_ = false;
    base::TimerHandle readinessPoll_;
    base::Completion<bool> readySignal_;
    base::TimerHandle dashboardExitTimer_;
    base::TimerHandle exitTicker_;
    std::int64_t exitStartedAt_ = 0;
    double exitProgress_ = 0;
    bool leaving_ = false;

    ConnectivityWatch connectivity_;
    base::TimerHandle retryTimer_;
    base::Millis retryDelay_ = kRetryFirst;
    bool recovering_ = false;
    bool retrying_ = false;
};

}  // namespace app
