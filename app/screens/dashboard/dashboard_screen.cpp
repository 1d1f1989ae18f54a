#include "app/screens/dashboard/dashboard_screen.h"

#include "app/foundation/settings_store.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/foundation/ui/provider_lookup.h"
#include "app/screens/dashboard/connect_account.h"
#include "app/screens/dashboard/connect_dates.h"
#include "app/screens/dashboard/connect_failure_ticket.h"
#include "app/screens/dashboard/dashboard_texts.h"
#include "app/screens/dashboard/stuck_connect_dialog.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "app/vpn/config/prepare_tunnel_config.h"
#include "app/vpn/config/selector_defaults.h"
#include "base/async.h"
#include "base/log.h"
#include "platform/system/connectivity.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kestrune_DashboardPlugin)
// The status orb reads the tunnel status enum from Kestrune.Vpn.
Q_IMPORT_QML_PLUGIN(Kestrune_VpnPlugin)

namespace app {

namespace {
constexpr std::string_view kTag = "Dashboard";

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Any kind other than none is a connection; a source that cannot tell lets the connect go on.
bool hasNetworkConnection() {
    base::Result<std::vector<platform::ConnectionKind>> kinds = platform::connectivitySource().currentConnections();
    if (!kinds) return true;
    for (platform::ConnectionKind kind : kinds.value())
        if (kind != platform::ConnectionKind::none) return true;
    return false;
}

ConnectAccountLookup& accountLookup() {
    static ConnectAccountLookup lookup;
    return lookup;
}
}  // namespace

void setConnectAccountLookup(ConnectAccountLookup lookup) { accountLookup() = std::move(lookup); }

ConnectAccount* findConnectAccount(const QObject* context) {
    const ConnectAccountLookup& lookup = accountLookup();
    return lookup ? lookup(context) : nullptr;
}

DashboardScreen::DashboardScreen(QObject* context, QObject* parent)
    : QObject(parent), context_(context),
      lifecycle_([] { return QGuiApplication::applicationState(); }) {}

DashboardScreen::~DashboardScreen() { dispose(); }

void DashboardScreen::attach() {
    OstrelProvider* provider = ostrel();
    if (!provider || listened_ == provider) return;
    if (listened_) disconnect(listened_, nullptr, this, nullptr);
    listened_ = provider;
    connect(provider, &OstrelProvider::changed, this, [this] {
        updateConnectWatchdog();
        // Stands in for the status card's post-frame step while it is not laid out here.
        if (connectInProgress_ && status() == TunnelStatus::Started)
            QMetaObject::invokeMethod(this, &DashboardScreen::onStartedAfterConnect, Qt::QueuedConnection);
        emit changed();
    });
    updateConnectWatchdog();
}

void DashboardScreen::dispose() {
    if (disposed_) return;
    disposed_ = true;
    firstCheckTimer_.cancel();
    retryCheckTimer_.cancel();
    watchdogTimer_.cancel();
    if (listened_) disconnect(listened_, nullptr, this, nullptr);
}

OstrelProvider* DashboardScreen::ostrel() const {
    return context_ ? findOstrelProvider(context_.data()) : listened_.data();
}

SettingsStore* DashboardScreen::settings() const { return context_ ? findSettingsStore(context_.data()) : nullptr; }

std::optional<std::string> DashboardScreen::text(DashboardText id) const { return dashboardText(context_.data(), id); }

TunnelStatus DashboardScreen::status() const {
    const OstrelProvider* provider = ostrel();
    return provider ? provider->status() : TunnelStatus::Stopped;
}

bool DashboardScreen::tunnelBusy() const {
    const OstrelProvider* provider = ostrel();
    return provider && provider->isBusy();
}

bool DashboardScreen::busyOrPending() const { return tunnelBusy() || pendingConnect_; }

BrandConnectionVisualState DashboardScreen::visualState() const {
    return statusToVisualState(status(), busyOrPending());
}

QString DashboardScreen::visualStateName() const {
    return QString::fromUtf8(app::visualStateName(visualState()).data());
}

QString DashboardScreen::orbLabel() const {
    DashboardText id = DashboardText::orbDisconnected;
    switch (visualState()) {
        case BrandConnectionVisualState::disconnected: id = DashboardText::orbDisconnected; break;
        case BrandConnectionVisualState::connecting: id = DashboardText::orbConnecting; break;
        case BrandConnectionVisualState::connected: id = DashboardText::orbConnected; break;
        case BrandConnectionVisualState::disconnecting: id = DashboardText::orbDisconnecting; break;
    }
    return QString::fromStdString(text(id).value_or(std::string()));
}

QString DashboardScreen::orbDescription() const {
    const DashboardText id = visualState() == BrandConnectionVisualState::connected ? DashboardText::tapToDisconnect
                                                                                      : DashboardText::tapToConnect;
    return QString::fromStdString(text(id).value_or(std::string()));
}

std::optional<std::string> DashboardScreen::dashboardExpiryText(ConnectAccount* account) const {
    if (!mounted()) return std::nullopt;
    try {
        if (account) {
            std::optional<std::string> text = account->membershipExpiryText();
            if (hasText(text)) return text;
        }
    } catch (...) {
    }
    if (const SettingsStore* store = settings(); store && hasText(store->membershipExpiredAt()))
        return store->membershipExpiredAt();
    return std::nullopt;
}

void DashboardScreen::say(QObject* context, OstrelMessengerType kind, DashboardText id) const {
    // Without a catalogue there is nothing to say.
    std::optional<std::string> message = dashboardText(context, id);
    if (!message) return;
    if (kind == OstrelMessengerType::error)
        showErrorMessage(context, *message);
    else
        showWarningMessage(context, *message);
}

void DashboardScreen::tap() { base::spawn(onConnectPressed(), std::string(kTag)); }

void DashboardScreen::report() {
    if (!connectFailed_ || reportingFailure_) return;
    base::spawn(reportConnectFailure(), std::string(kTag));
}

// ---- the connect road ----

QCoro::Task<void> DashboardScreen::onConnectPressed() {
    QPointer<DashboardScreen> self(this);
    QPointer<QObject> context = context_;
    OstrelProvider* provider = ostrel();
    QPointer<OstrelProvider> tunnel(provider);
    ConnectAccount* account = context ? findConnectAccount(context.data()) : nullptr;
    const bool wasStarted = status() == TunnelStatus::Started;

    if (tunnel) tunnel->clearServiceLogs();
    const bool online = hasNetworkConnection();
    if (!self || !context) co_return;
    if (!online) {
        errorHaptic();
        say(context.data(), OstrelMessengerType::error, DashboardText::noNetwork);
        co_return;
    }
    if (wasStarted) {
        mediumHaptic();
        // The stop works whatever the account's state.
        if (tunnel) base::spawn(tunnel->toggleTunnel(context, lastConfig_), std::string(kTag));
        co_return;
    }
    if (!account) {
        say(context.data(), OstrelMessengerType::error, DashboardText::serviceUnavailable);
        co_return;
    }
    if (!account->hasSession()) {
        say(context.data(), OstrelMessengerType::warning, DashboardText::signInRequired);
        if (AppRouter* router = appRouter()) router->go(QStringLiteral("/profile?showLoginGuide=true"));
        co_return;
    }
    if (!account->isMember() && account->isMembershipLapsed()) {
        say(context.data(), OstrelMessengerType::warning, DashboardText::membershipRequired);
        if (AppRouter* router = appRouter()) router->go(QStringLiteral("/shop"));
        co_return;
    }

    const bool expired = co_await confirmMembershipBeforeConnect(account);
    if (!self) co_return;
    if (expired) {
        if (context) {
            errorHaptic();
            say(context.data(), OstrelMessengerType::warning, DashboardText::membershipExpired);
            if (AppRouter* router = appRouter()) router->go(QStringLiteral("/shop"));
        }
        co_return;
    }
    if (!mounted() || !context) co_return;

    mediumHaptic();
    connectInProgress_ = true;
    connectFailed_ = false;
    pendingConnect_ = true;
    tapAccount_ = account;
    emit changed();
    updateConnectWatchdog();

    std::optional<std::string> config = co_await account->getTunnelConfig();
    if (!self) co_return;
    if (!hasText(config)) config = lastConfig_;
    if (!context) {
        if (mounted()) endConnectAttempt();
        co_return;
    }
    if (!hasText(config)) {
        say(context.data(), OstrelMessengerType::error, DashboardText::configurationUnavailable);
        endConnectAttempt();
        co_return;
    }

    SettingsStore* store = settings();
    tapSettings_ = store;
    const bool global = store ? store->routeModeGlobal() : false;
    const std::optional<std::string> zone = store ? store->selectedZone() : std::nullopt;
    const std::string prepared = co_await prepareTunnelConfig(*config, global, zone);
    if (!self) co_return;
    lastConfig_ = config;
    firstConfigToConfirm_ = config;  // the text as delivered, not the rewrite
    if (!context) {
        if (mounted()) endConnectAttempt();
        co_return;
    }

    firstCheckTimer_.cancel();
    retryCheckTimer_.cancel();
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

void DashboardScreen::endConnectAttempt() {
    connectInProgress_ = false;
    pendingConnect_ = false;
    emit changed();
    updateConnectWatchdog();
}

QCoro::Task<bool> DashboardScreen::confirmMembershipBeforeConnect(ConnectAccount* account) {
    QPointer<DashboardScreen> self(this);
    // An empty or unreadable expiry is not expired: no refresh.
    if (!isPastTime(dashboardExpiryText(account))) co_return false;
    try {
        co_await account->refreshMembership();
    } catch (const std::exception& e) {
        base::logWarning(kTag, std::string("[Dashboard] membership refresh before connect failed: ") + e.what());
        co_return false;
    } catch (...) {
        base::logWarning(kTag, "[Dashboard] membership refresh before connect failed: unknown error");
        co_return false;
    }
    if (!self) co_return false;
    co_return isPastTime(dashboardExpiryText(account));
}

void DashboardScreen::armFirstCheck() {
    firstCheckTimer_.cancel();
    retryCheckTimer_.cancel();
    firstCheckTimer_ = base::Timers::instance().singleShot(kConnectCheckDelay, this, [this] {
        base::spawn(onFirstConnectCheck(), std::string(kTag));
    });
}

void DashboardScreen::armRetryCheck() {
    retryCheckTimer_.cancel();
    retryCheckTimer_ = base::Timers::instance().singleShot(kConnectCheckDelay, this, [this] {
        base::spawn(onRetryConnectCheck(), std::string(kTag));
    });
}

QCoro::Task<void> DashboardScreen::onFirstConnectCheck() {
    QPointer<DashboardScreen> self(this);
    QPointer<QObject> context = context_;
    const TunnelStatus now = status();
    if (now == TunnelStatus::Stopped && connectInProgress_) {
        ConnectAccount* account = tapAccount_;
        if (account) {
            co_await account->refreshMembership();
            if (!self) co_return;
        }
        if (!account || account->isCachedMembershipExpired()) {
            if (context) {
                say(context.data(), OstrelMessengerType::warning, DashboardText::membershipExpired);
                if (AppRouter* router = appRouter()) router->go(QStringLiteral("/shop"));
            }
            co_return;
        }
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
        const bool global = store ? store->routeModeGlobal() : false;
        const std::optional<std::string> zone = store ? store->selectedZone() : std::nullopt;
        // A stale cache file can keep the tunnel down: the retry starts without it.
        const std::string prepared = co_await prepareTunnelConfig(disableExperimentalCacheFile(*fresh), global, zone);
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
        if (tapAccount_) co_await tapAccount_->saveTunnelConfig(confirmed);
        if (!self) co_return;
        firstConfigToConfirm_.reset();
    }
    // Anything else (such as Starting) is the watchdog's to watch.
}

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
    if (needed == watchdogNeeded_) return;
    watchdogNeeded_ = needed;
    if (!needed) {
        watchdogTimer_.cancel();
        stuckDialogShown_ = false;
        closeStuckConnectDialog();
        return;
    }
    // Once shown, an episode never shows the dialog again.
    if (stuckDialogShown_) return;
    watchdogTimer_.cancel();
    watchdogTimer_ = base::Timers::instance().singleShot(kWatchdogDelay, this, [this] { onConnectWatchdogFired(); });
}

void DashboardScreen::onConnectWatchdogFired() {
    watchdogTimer_.cancel();
    if (!mounted() || !listened_ || !isConnectWatchdogNeeded() || stuckDialogVisible()) return;
    if (lifecycle_() == Qt::ApplicationActive) {
        base::spawn(showStuckConnectDialog(), std::string(kTag));
        return;
    }
    // Wait for the app to come to the front.
    watchdogTimer_ = base::Timers::instance().singleShot(kWatchdogRecheck, this, [this] { onConnectWatchdogFired(); });
}

void DashboardScreen::scheduleWatchdogRecheck() {
    if (!mounted()) return;
    watchdogTimer_.cancel();
    watchdogTimer_ = base::Timers::instance().singleShot(kWatchdogRecheck, this, [this] { onConnectWatchdogFired(); });
}

QCoro::Task<void> DashboardScreen::showStuckConnectDialog() {
    QPointer<QObject> navigator = rootNavigatorContext();
    const auto title = dashboardText(navigator.data(), DashboardText::stuckConnectTitle);
    if (!navigator || !title) {
        scheduleWatchdogRecheck();
        co_return;
    }
    stuckDialogShown_ = true;
    setStuckDialogVisible(true);
    StuckDialogTexts texts{*title, dashboardText(navigator.data(), DashboardText::stuckConnectMessage).value_or(""),
                           dashboardText(navigator.data(), DashboardText::close).value_or("")};
    co_await presentStuckConnectDialog(navigator, std::move(texts));
    // Process-wide values only: this screen may be gone by now.
    setStuckDialogVisible(false);
}

// ---- the failure report ----

QCoro::Task<void> DashboardScreen::reportConnectFailure() {
    QPointer<DashboardScreen> self(this);
    QPointer<QObject> context = context_;
    tapHaptic();
    reportingFailure_ = true;
    emit changed();

    bool ok = false;
    if (ConnectAccount* account = context ? findConnectAccount(context.data()) : nullptr) {
        const SettingsStore* store = settings();
        std::optional<DeviceInfo> device = store ? store->deviceInfo() : std::nullopt;
        SubmitTicket submit = [account](std::string subject, std::string content) {
            return account->submitSupportTicket(std::move(subject), std::move(content));
        };
        ok = co_await createConnectFailureTicket(std::move(device), std::move(submit), account->userEmail());
    }
    if (!self || !context) co_return;
    reportingFailure_ = false;
    if (!ok) {
        // The failure was not reported: say so and keep the failed look for another try.
        say(context.data(), OstrelMessengerType::error, DashboardText::ticketNotCreated);
        emit changed();
        co_return;
    }
    connectFailed_ = false;
    emit changed();
    MessageAction view{text(DashboardText::view).value_or(""), [] {
                           if (AppRouter* router = appRouter()) router->push(QStringLiteral("/support"));
                       }};
    if (std::optional<std::string> created = text(DashboardText::ticketCreated))
        showSuccessMessage(context.data(), *created, kTicketCreatedDuration, std::move(view));
}

}  // namespace app
