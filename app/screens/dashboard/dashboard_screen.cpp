/*
 * Runs the dashboard's connect button, from the checks before a connect to the retry, the watchdog
 * and the failure report. A tap goes through onConnectPressed, which prepares a configuration,
 * toggles the tunnel and arms a first check; if that check finds the tunnel down it starts one
 * retry, which a second check settles. Meanwhile changes of the provider re-evaluate the watchdog
 * and end the attempt once the tunnel is up, which needs attach() to have run. Coroutines hold
 * guarded pointers to the screen and its context and test them after waiting, since either can
 * disappear.
 */
#include "app/screens/dashboard/dashboard_screen.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QGuiApplication>
#include <QQuickItem>

#include "app/api/membership/membership_cache.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/dashboard/connect_account.h"
#include "app/screens/dashboard/connect_dates.h"
#include "app/screens/dashboard/connect_failure_ticket.h"
#include "app/screens/dashboard/stuck_connect_dialog.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/prepare_tunnel_config.h"
#include "app/vpn/config/selector_defaults.h"
#include "base/async.h"
#include "base/log.h"
#include "platform/system/connectivity.h"

// A statically linked QML plugin has to be named in code, or the linker may drop it and the QML
// import fails.
Q_IMPORT_QML_PLUGIN(Kestrune_DashboardPlugin)
// The status orb reads the tunnel status enum from Kestrune.Vpn.
Q_IMPORT_QML_PLUGIN(Kestrune_VpnPlugin)

namespace app {

namespace {
constexpr std::string_view kTag = "Dashboard";

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Any kind other than none is a connection; a source that cannot tell lets the connect go on.
bool hasNetworkConnection() {
    base::Result<std::vector<platform::ConnectionKind>> kinds =
        platform::connectivitySource().currentConnections();
    if (!kinds) return true;
    for (platform::ConnectionKind kind : kinds.value())
        if (kind != platform::ConnectionKind::none) return true;
    // An empty list, or one that holds nothing but none, means offline.
    return false;
}
}  // namespace

// The application state is kept as a function, so the watchdog reads it when it fires and not as
// it was at construction.
DashboardScreen::DashboardScreen(DashboardServices services, QObject* context, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      context_(context),
      lifecycle_([] { return QGuiApplication::applicationState(); }) {}

DashboardScreen::~DashboardScreen() { dispose(); }

// Can be called repeatedly: the same provider changes nothing, another one replaces the old
// connection.
void DashboardScreen::attach() {
    OstrelProvider* provider = ostrel();
    if (!provider || listened_ == provider) return;
    // Without this the earlier provider would go on driving the watchdog and the connect state.
    if (listened_) disconnect(listened_, nullptr, this, nullptr);
    listened_ = provider;
    connect(provider, &OstrelProvider::changed, this, [this] {
        updateConnectWatchdog();
        // Stands in for the status card's post-frame step while it is not laid out here.
        if (connectInProgress_ && status() == TunnelStatus::Started)
            QMetaObject::invokeMethod(this, &DashboardScreen::onStartedAfterConnect, Qt::QueuedConnection);
        emit changed();
    });
    // The provider may already be starting, and no change signal would report that.
    updateConnectWatchdog();
}

// Also called by the destructor, hence the guard against a second run. It stops timers and signals
// but not a coroutine that is already waiting; that one has to test the screen itself.
void DashboardScreen::dispose() {
    if (disposed_) return;
    disposed_ = true;
    firstCheckTimer_.cancel();
    retryCheckTimer_.cancel();
    watchdogTimer_.cancel();
    if (listened_) disconnect(listened_, nullptr, this, nullptr);
}

// Without the context the provider listened to still answers, so the status stays readable; the
// settings and the membership cache are given up at that point.
OstrelProvider* DashboardScreen::ostrel() const { return context_ ? services_.ostrel : listened_.data(); }

SettingsStore* DashboardScreen::settings() const { return context_ ? services_.settings : nullptr; }
MembershipCache* DashboardScreen::membershipCache() const {
    return context_ ? services_.membership : nullptr;
}

// Message is a pointer to a member function of the catalogue, so a text is looked up in the
// catalogue in force at the moment of the call.
std::optional<std::string> DashboardScreen::text(Message message) const {
    const AppLocalizations* t = services_.localizations();
    if (!t) return std::nullopt;
    return std::string((t->*message)());
}

void DashboardScreen::go(const QString& location) const {
    if (services_.router) services_.router->go(location);
}

// A missing provider reads as stopped here and as idle in tunnelBusy.
TunnelStatus DashboardScreen::status() const {
    const OstrelProvider* provider = ostrel();
    return provider ? provider->status() : TunnelStatus::Stopped;
}

bool DashboardScreen::tunnelBusy() const {
    const OstrelProvider* provider = ostrel();
    return provider && provider->isBusy();
}

// pendingConnect_ covers the time from the tap until the toggle returns, when the provider may not
// be busy yet because the configuration is still being fetched.
bool DashboardScreen::busyOrPending() const { return tunnelBusy() || pendingConnect_; }

BrandConnectionVisualState DashboardScreen::visualState() const {
    return statusToVisualState(status(), busyOrPending());
}

QString DashboardScreen::visualStateName() const {
    // The free function needs the app:: prefix because this method hides it. fromUtf8 gets only a
    // pointer here, so the name must be null-terminated.
    return QString::fromUtf8(app::visualStateName(visualState()).data());
}

QString DashboardScreen::orbLabel() const {
    // The starting value still gives a label if the state matches none of the cases.
    Message message = &AppLocalizations::statusDisconnected;
    switch (visualState()) {
        case BrandConnectionVisualState::disconnected:
            message = &AppLocalizations::statusDisconnected;
            break;
        case BrandConnectionVisualState::connecting:
            message = &AppLocalizations::statusConnecting;
            break;
        case BrandConnectionVisualState::connected:
            message = &AppLocalizations::statusConnected;
            break;
        case BrandConnectionVisualState::disconnecting:
            message = &AppLocalizations::statusDisconnecting;
            break;
    }
    return QString::fromStdString(text(message).value_or(std::string()));
}

QString DashboardScreen::orbDescription() const {
    const Message message = visualState() == BrandConnectionVisualState::connected
                                ? &AppLocalizations::tapToDisconnect
                                : &AppLocalizations::tapToConnect;
    return QString::fromStdString(text(message).value_or(std::string()));
}

// The account's text wins whenever it is not empty, even if it cannot be read as a date; the cache
// serves only when the account is missing, throws or has no text.
std::optional<std::string> DashboardScreen::dashboardExpiryText(ConnectAccount* account) const {
    if (!mounted()) return std::nullopt;
    try {
        if (account) {
            std::optional<std::string> text = account->membershipExpiryText();
            if (hasText(text)) return text;
        }
    } catch (...) {
    }
    if (const MembershipCache* cache = membershipCache(); cache && hasText(cache->membershipExpiredAt()))
        return cache->membershipExpiredAt();
    return std::nullopt;
}

// Kinds other than error are shown as a warning; success messages go to the messenger directly.
void DashboardScreen::say(OstrelMessengerType kind, Message message) const {
    // Without a catalogue there is nothing to say.
    std::optional<std::string> shown = text(message);
    if (!shown || !services_.messenger) return;
    if (kind == OstrelMessengerType::error)
        services_.messenger->showError(*shown);
    else
        services_.messenger->showWarning(*shown);
}

void DashboardScreen::tap() { base::spawn(onConnectPressed(), std::string(kTag)); }

void DashboardScreen::report() {
    // A report needs a failed connect, and a second press while one is being sent does nothing.
    if (!connectFailed_ || reportingFailure_) return;
    base::spawn(reportConnectFailure(), std::string(kTag));
}

// ---- the connect road ----

QCoro::Task<void> DashboardScreen::onConnectPressed() {
    QPointer<DashboardScreen> self(this);
    QPointer<QObject> context = context_;
    OstrelProvider* provider = ostrel();
    QPointer<OstrelProvider> tunnel(provider);
    ConnectAccount* account = context ? services_.account : nullptr;
    const bool wasStarted = status() == TunnelStatus::Started;

    if (tunnel) tunnel->clearServiceLogs();
    const bool online = hasNetworkConnection();
    if (!self || !context) co_return;
    if (!online) {
        errorHaptic();
        say(OstrelMessengerType::error, &AppLocalizations::noNetworkConnectionCheckWifi);
        co_return;
    }
    if (wasStarted) {
        mediumHaptic();
        // The stop works whatever the account's state.
        if (tunnel) base::spawn(tunnel->toggleTunnel(context, lastConfig_), std::string(kTag));
        co_return;
    }
    if (!account) {
        say(OstrelMessengerType::error, &AppLocalizations::serviceUnavailable);
        co_return;
    }
    if (!account->hasSession()) {
        say(OstrelMessengerType::warning, &AppLocalizations::pleaseLoginToContinue);
        go(QStringLiteral("/profile?showLoginGuide=true"));
        co_return;
    }
    // Not being a member is not enough to be sent to the shop: the membership must also have
    // lapsed. Otherwise the tap goes on to the expiry check.
    if (!account->isMember() && account->isMembershipLapsed()) {
        say(OstrelMessengerType::warning, &AppLocalizations::pleaseActivateMembershipToContinue);
        go(QStringLiteral("/shop"));
        co_return;
    }

    // This may wait for a refresh from the server, so the screen and the context are tested again
    // afterwards.
    const bool expired = co_await confirmMembershipBeforeConnect(account);
    if (!self) co_return;
    if (expired) {
        if (context) {
            errorHaptic();
            say(OstrelMessengerType::warning, &AppLocalizations::membershipExpiredPleaseRenew);
            go(QStringLiteral("/shop"));
        }
        co_return;
    }
    if (!mounted() || !context) co_return;

    mediumHaptic();
    // Set before the first wait of the attempt, so the screen shows progress while the
    // configuration is fetched.
    connectInProgress_ = true;
    connectFailed_ = false;
    pendingConnect_ = true;
    // The later checks run from timers and use the account of this tap.
    tapAccount_ = account;
    emit changed();
    // pendingConnect_ is not part of the provider, so its change sends no provider signal and the
    // watchdog has to be updated by hand.
    updateConnectWatchdog();

    std::optional<std::string> config = co_await account->getTunnelConfig();
    if (!self) co_return;
    // Falls back to the text of an earlier attempt on this screen: if the fetch gives "" and the
    // last text was "A", "A" is used.
    if (!hasText(config)) config = lastConfig_;
    if (!context) {
        if (mounted()) endConnectAttempt();
        co_return;
    }
    if (!hasText(config)) {
        say(OstrelMessengerType::error, &AppLocalizations::serviceConfigurationNotAvailable);
        endConnectAttempt();
        co_return;
    }

    SettingsStore* store = settings();
    // Kept for the retry, which reads the route mode and the zone again through these pointers.
    tapSettings_ = store;
    tapMembership_ = membershipCache();
    const bool global = store ? store->routeModeGlobal() : false;
    const std::optional<std::string> zone = tapMembership_ ? tapMembership_->selectedZone() : std::nullopt;
    const ConnectReorder reorder = services_.reorder;
    const std::string prepared = co_await prepareTunnelConfig(*config, global, zone, reorder);
    if (!self) co_return;
    // Kept unprepared, because a later tap that falls back to it prepares it again with the route
    // mode and zone of that time.
    lastConfig_ = config;
    firstConfigToConfirm_ = config;  // the text as delivered, not the rewrite
    if (!context) {
        if (mounted()) endConnectAttempt();
        co_return;
    }

    // Checks left from an earlier attempt would otherwise judge this one, perhaps in the middle of
    // the toggle.
    firstCheckTimer_.cancel();
    retryCheckTimer_.cancel();
    // Awaited, unlike the stop above, so that the pending flag drops and the first check's delay
    // starts only after the toggle has returned.
    if (tunnel) co_await tunnel->toggleTunnel(context, prepared);
    if (!self) co_return;
    if (mounted()) {
        pendingConnect_ = false;
        emit changed();
    }
    updateConnectWatchdog();
    if (!mounted()) co_return;
    armFirstCheck();
}

// For attempts that end before the tunnel is toggled. connectFailed_ is left alone, so they do not
// show up as a failed connect.
void DashboardScreen::endConnectAttempt() {
    connectInProgress_ = false;
    pendingConnect_ = false;
    emit changed();
    updateConnectWatchdog();
}

// True only if the expiry is past both before and after a refresh. With an expiry of 10:00 at
// 12:00, a refresh that brings 18:00 gives false and the connect goes on. A failed refresh gives
// false too, so a server problem does not block the user.
QCoro::Task<bool> DashboardScreen::confirmMembershipBeforeConnect(ConnectAccount* account) {
    QPointer<DashboardScreen> self(this);
    // An empty or unreadable expiry is not expired: no refresh.
    if (!isPastTime(dashboardExpiryText(account))) co_return false;
    try {
        co_await account->refreshMembership();
    } catch (const std::exception& e) {
        base::logWarning(kTag,
                         std::string("[Dashboard] membership refresh before connect failed: ") + e.what());
        co_return false;
    } catch (...) {
        base::logWarning(kTag, "[Dashboard] membership refresh before connect failed: unknown error");
        co_return false;
    }
    if (!self) co_return false;
    // Read again, since the refresh may have moved the expiry.
    co_return isPastTime(dashboardExpiryText(account));
}

// Starts the cycle of checks anew, so a retry check still waiting is dropped as well.
void DashboardScreen::armFirstCheck() {
    firstCheckTimer_.cancel();
    retryCheckTimer_.cancel();
    firstCheckTimer_ = base::Timers::instance().singleShot(
        kConnectCheckDelay, this, [this] { base::spawn(onFirstConnectCheck(), std::string(kTag)); });
}

void DashboardScreen::armRetryCheck() {
    retryCheckTimer_.cancel();
    retryCheckTimer_ = base::Timers::instance().singleShot(
        kConnectCheckDelay, this, [this] { base::spawn(onRetryConnectCheck(), std::string(kTag)); });
}

// Acts on two cases: a tunnel that is still down gets the single retry, and one that is up gets
// its configuration saved.
QCoro::Task<void> DashboardScreen::onFirstConnectCheck() {
    QPointer<DashboardScreen> self(this);
    QPointer<QObject> context = context_;
    const TunnelStatus now = status();
    // onStartedAfterConnect clears connectInProgress_, so a tunnel that came up and was then
    // stopped by the user is not started again.
    if (now == TunnelStatus::Stopped && connectInProgress_) {
        ConnectAccount* account = tapAccount_;
        if (account) {
            co_await account->refreshMembership();
            if (!self) co_return;
        }
        // The refresh above comes first so that the cached verdict is current. Without an account
        // no new configuration can be fetched, so that case ends here too.
        if (!account || account->isCachedMembershipExpired()) {
            if (context) {
                say(OstrelMessengerType::warning, &AppLocalizations::membershipExpiredPleaseRenew);
                go(QStringLiteral("/shop"));
            }
            co_return;
        }
        // Fetched without storing, so an untried text does not replace the saved one;
        // onRetryConnectCheck saves it once the tunnel runs.
        const std::optional<std::string> fresh = co_await account->fetchTunnelConfig(false);
        if (!self) co_return;
        if (!hasText(fresh) || !mounted() || !context) {
            if (mounted()) {
                connectFailed_ = true;
                emit changed();
            }
            co_return;
        }
        SettingsStore* store = tapSettings_.data();
        MembershipCache* membership = tapMembership_.data();
        // Read now and not at the tap, so a route mode or zone changed in between applies to the
        // retry.
        const bool global = store ? store->routeModeGlobal() : false;
        const std::optional<std::string> zone = membership ? membership->selectedZone() : std::nullopt;
        // A stale cache file can keep the tunnel down: the retry starts without it.
        const std::string withoutCache = disableExperimentalCacheFile(*fresh);
        const ConnectReorder reorder = services_.reorder;
        const std::string prepared = co_await prepareTunnelConfig(withoutCache, global, zone, reorder);
        if (!self) co_return;
        lastConfig_ = fresh;
        retryConfigToConfirm_ = fresh;  // stored raw, without the cache change
        if (!context) co_return;
        if (OstrelProvider* provider = ostrel())
            base::spawn(provider->toggleTunnel(context, prepared), std::string(kTag));
        armRetryCheck();
        co_return;
    }
    if (now == TunnelStatus::Started && firstConfigToConfirm_ && mounted()) {
        const std::string confirmed = *firstConfigToConfirm_;
        // Only a configuration that brought the tunnel up is saved.
        if (tapAccount_) co_await tapAccount_->saveTunnelConfig(confirmed);
        if (!self) co_return;
        firstConfigToConfirm_.reset();
    }
    // Anything else (such as Starting) is the watchdog's to watch.
}

// Settles the attempt. A tunnel that is still Starting counts as failed here, but
// connectInProgress_ stays set, so a later start still reaches onStartedAfterConnect, which
// removes the failed look.
QCoro::Task<void> DashboardScreen::onRetryConnectCheck() {
    QPointer<DashboardScreen> self(this);
    if (status() == TunnelStatus::Started && retryConfigToConfirm_ && mounted()) {
        const std::string confirmed = *retryConfigToConfirm_;
        if (tapAccount_) co_await tapAccount_->saveTunnelConfig(confirmed);
        if (!self) co_return;
        retryConfigToConfirm_.reset();
        connectFailed_ = false;
        emit changed();
        co_return;
    }
    if (mounted()) {
        // One tap gets one retry: this check never starts another.
        retryConfigToConfirm_.reset();
        connectFailed_ = true;
        emit changed();
    }
}

// Can be queued more than once for one start; after the first run both flags are down and a repeat
// emits nothing.
void DashboardScreen::onStartedAfterConnect() {
    if (!mounted()) return;
    if (connectFailed_ || connectInProgress_) {
        connectFailed_ = false;
        connectInProgress_ = false;
        pendingConnect_ = false;
        emit changed();
        updateConnectWatchdog();
    }
    firstCheckTimer_.cancel();
}

// ---- the watchdog ----

bool DashboardScreen::isConnectWatchdogNeeded() const {
    const TunnelStatus now = status();
    if (now == TunnelStatus::Started || now == TunnelStatus::Stopping) return false;
    if (pendingConnect_) return true;
    if (now == TunnelStatus::Starting) return true;
    if (!tunnelBusy()) return false;
    // Busy but still down, such as while the system asks for permission.
    return now == TunnelStatus::Stopped || now == TunnelStatus::Invalid;
}

void DashboardScreen::updateConnectWatchdog() {
    if (!mounted() || !listened_) return;
    const bool needed = isConnectWatchdogNeeded();
    // Only a change of the answer acts. If Starting is reported three times, the timer is set once
    // and its delay is not pushed back.
    if (needed == watchdogNeeded_) return;
    watchdogNeeded_ = needed;
    if (!needed) {
        watchdogTimer_.cancel();
        // The episode is over, so the next slow connect may show the dialog again.
        stuckDialogShown_ = false;
        closeStuckConnectDialog();
        return;
    }
    // Once shown, an episode never shows the dialog again.
    if (stuckDialogShown_) return;
    watchdogTimer_.cancel();
    watchdogTimer_ =
        base::Timers::instance().singleShot(kWatchdogDelay, this, [this] { onConnectWatchdogFired(); });
}

void DashboardScreen::onConnectWatchdogFired() {
    watchdogTimer_.cancel();
    // Tested again because the state may have changed during the delay. The visible flag is
    // process-wide, so a dialog already open elsewhere also prevents a second one.
    if (!mounted() || !listened_ || !isConnectWatchdogNeeded() || stuckDialogVisible()) return;
    if (lifecycle_() == Qt::ApplicationActive) {
        base::spawn(showStuckConnectDialog(), std::string(kTag));
        return;
    }
    // Wait for the app to come to the front.
    watchdogTimer_ =
        base::Timers::instance().singleShot(kWatchdogRecheck, this, [this] { onConnectWatchdogFired(); });
}

// Tries again later when the dialog had no host or no title to show; the firing then repeats its
// tests.
void DashboardScreen::scheduleWatchdogRecheck() {
    if (!mounted()) return;
    watchdogTimer_.cancel();
    watchdogTimer_ =
        base::Timers::instance().singleShot(kWatchdogRecheck, this, [this] { onConnectWatchdogFired(); });
}

QCoro::Task<void> DashboardScreen::showStuckConnectDialog() {
    QPointer<QObject> navigator(services_.dialogHost ? services_.dialogHost() : nullptr);
    const auto title = text(&AppLocalizations::connectingTakingLonger);
    if (!navigator || !title) {
        scheduleWatchdogRecheck();
        co_return;
    }
    // Both marks are set before the wait below, so a watchdog that fires while the dialog is open
    // does not open another.
    stuckDialogShown_ = true;
    setStuckDialogVisible(true);
    // Only the title is required; the other texts may be empty.
    StuckDialogTexts texts{*title, text(&AppLocalizations::becauseThisProductUses).value_or(""),
                           text(&AppLocalizations::close).value_or("")};
    co_await presentStuckConnectDialog(navigator, std::move(texts));
    // Process-wide values only: this screen may be gone by now.
    setStuckDialogVisible(false);
}

// ---- the failure report ----

QCoro::Task<void> DashboardScreen::reportConnectFailure() {
    QPointer<DashboardScreen> self(this);
    QPointer<QObject> context = context_;
    tapHaptic();
    // Blocks further presses in report() until the answer is in.
    reportingFailure_ = true;
    emit changed();

    bool ok = false;
    // Without an account ok stays false, and the user gets the same message as for a refused
    // ticket.
    if (ConnectAccount* account = context ? services_.account : nullptr) {
        const SettingsStore* store = settings();
        std::optional<DeviceInfo> device = store ? store->deviceInfo() : std::nullopt;
        // The account is captured as a plain pointer, so it has to outlive the request.
        SubmitTicket submit = [account](std::string subject, std::string content) {
            return account->submitSupportTicket(std::move(subject), std::move(content));
        };
        ok = co_await createConnectFailureTicket(std::move(device), std::move(submit), account->userEmail());
    }
    if (!self || !context) co_return;
    reportingFailure_ = false;
    if (!ok) {
        // The failure was not reported: say so and keep the failed look for another try.
        say(OstrelMessengerType::error, &AppLocalizations::supportTicketNotCreated);
        emit changed();
        co_return;
    }
    // The failure is now reported, so the failed look goes, and report() does nothing until
    // another connect fails.
    connectFailed_ = false;
    emit changed();
    MessageAction view{text(&AppLocalizations::viewDetails).value_or(""),
                       [router = QPointer<AppRouter>(services_.router)] {
                           if (router) router->push(QStringLiteral("/support"));
                       }};
    std::optional<std::string> created = text(&AppLocalizations::supportTicketCreated);
    if (created && services_.messenger)
        services_.messenger->showSuccess(*created, kTicketCreatedDuration, std::move(view));
}

}  // namespace app
