/*
 * Holds the app's picture of the tunnel and drives it through the channel. Status arrives by two
 * paths, events pushed into statusChanged() and answers pulled by refreshStatus(); both keep the
 * connection time and the rule-set refresh timer in step with it. toggleTunnel() raises the busy
 * flag and, when the host accepts the request, leaves it up for the next status event to clear.
 * Coroutines that use members after a wait hold a QPointer to the object and test it first, since
 * the object may be destroyed meanwhile.
 */
#include "app/vpn/channel/ostrel_provider.h"

#include <QGuiApplication>

#include "app/foundation/error_toasts.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_scope.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {

constexpr std::string_view kTag = "OstrelProvider";

// Unknown counts as not down, so a toggle in that state never sends a start.
bool isDown(TunnelStatus status) {
    return status == TunnelStatus::Stopped || status == TunnelStatus::Invalid;
}

}  // namespace

OstrelProvider::OstrelProvider(OstrelChannel* channel, const LocalizationScope* l10n, ErrorToasts* toasts,
                               QObject* parent)
    : QObject(parent), channel_(channel), l10n_(l10n), toasts_(toasts) {
    // The cast gives null where there is no GUI application, and then no life-cycle changes are
    // followed.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &OstrelProvider::appLifecycleChanged);
    // Connected before the first query goes out, so that a status sent while that query waits
    // still reaches statusChanged().
    if (channel) connect(channel, &OstrelChannel::statusStream, this, &OstrelProvider::statusChanged);
    base::spawn(refreshStatus(), std::string(kTag));
    base::spawn(initServiceLogFile(), std::string(kTag));
}

OstrelProvider::~OstrelProvider() = default;

std::vector<std::string> OstrelProvider::serviceLogs() const {
    return {serviceLog_.lines().begin(), serviceLog_.lines().end()};
}

// Without a catalogue loaded the texts are still there, in English.
const AppLocalizations& OstrelProvider::catalogue() const {
    // Static because callers get a reference, which must outlive this call.
    static const AppLocalizationsEn english;
    const AppLocalizations* loaded = l10n_ ? l10n_->localizations() : nullptr;
    return loaded ? *loaded : english;
}

QString OstrelProvider::statusLabel() const {
    const AppLocalizations& l10n = catalogue();
    std::string_view text;
    if (isBusy_) {
        // While busy, the last status tells the direction: busy on Stopped means a start was asked
        // for, busy on Started a stop.
        text = isDown(status_) ? l10n.statusConnecting() : l10n.statusDisconnecting();
    } else {
        text = status_ == TunnelStatus::Started ? l10n.statusConnected() : l10n.statusDisconnected();
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

ColorSwatch OstrelProvider::statusColor() const {
    if (status_ == TunnelStatus::Started)
        return {QColor(0x4C, 0xAF, 0x50), QColor(0x81, 0xC7, 0x84), QColor(0x38, 0x8E, 0x3C)};
    if (status_ == TunnelStatus::Starting || status_ == TunnelStatus::Stopping)
        return {QColor(0xFF, 0x98, 0x00), QColor(0xFF, 0xB7, 0x4D), QColor(0xF5, 0x7C, 0x00)};
    // Stopped, Invalid and Unknown share this colour.
    return {QColor(0xF4, 0x43, 0x36), QColor(0xE5, 0x73, 0x73), QColor(0xD3, 0x2F, 0x2F)};
}

QDateTime OstrelProvider::connectedSinceTime() const {
    if (!connectedSince_) return {};
    return QDateTime::fromMSecsSinceEpoch(connectedSince_->epochMs(), Qt::UTC);
}

QStringList OstrelProvider::serviceLogList() const {
    QStringList out;
    out.reserve(static_cast<qsizetype>(serviceLog_.lines().size()));
    for (const auto& line : serviceLog_.lines()) out.append(QString::fromStdString(line));
    return out;
}

void OstrelProvider::statusChanged(TunnelStatus status) {
    // The old status is kept to tell a new connection from a repeated Started.
    const TunnelStatus old = std::exchange(status_, status);
    // Any status event ends the busy state, Starting and Stopping included, so the flag spans the
    // time from the request to the first event after it.
    isBusy_ = false;
    emit changed();
    if (status == TunnelStatus::Started) {
        // A repeated Started keeps the present connection's time and timer.
        if (old != TunnelStatus::Started) connectionCameUp();
        return;
    }
    // Every status but Started forgets the connection, so the next Started takes a new time and a
    // new timer.
    connectedSince_.reset();
    ruleSetRefreshTimer_.cancel();
}

void OstrelProvider::connectionCameUp() {
    connectedSince_ = base::UtcTime::now();
    // The flag belongs to one connection; left set, it would make checkRuleSetRefreshDue() skip
    // the new one.
    ruleSetRefreshDone_ = false;
    scheduleRuleSetRefresh();
}

QCoro::Task<void> OstrelProvider::refreshStatus() {
    QPointer<OstrelProvider> self(this);
    TunnelStatus answer = TunnelStatus::Stopped;
    // Without a channel the tunnel counts as Stopped. The busy flag is left alone here, so a query
    // that answers during a start does not end it.
    if (channel_) answer = co_await channel_->getOstrelStatus();
    if (!self) co_return;
    status_ = answer;
    if (status_ != TunnelStatus::Started) {
        connectedSince_.reset();
        ruleSetRefreshTimer_.cancel();
    } else if (!connectedSince_) {
        // Reached when the tunnel was already up before this object heard of it. The time is then
        // when it was noticed, not when the tunnel started; a time already known is kept.
        connectionCameUp();
    }
    emit changed();
}

// The last known status picks the direction: a tunnel that is down is started, a Started one is
// stopped. The arguments are taken by value because they must survive the waits.
QCoro::Task<void> OstrelProvider::toggleTunnel(QPointer<QObject> context, std::optional<std::string> config) {
    QPointer<OstrelProvider> self(this);
    bool answer = false;
    isBusy_ = true;
    emit changed();

    if (!isDown(status_)) {
        // Starting, Stopping and Unknown send nothing: the next status event clears the busy flag.
        if (status_ != TunnelStatus::Started) co_return;
        // Without a channel the answer stays false and the refusal path below runs.
        if (channel_) answer = co_await channel_->stopOstrel();
        if (!self || answer) co_return;
        // A refused stop ("NO_MANAGER") sends no status event, so waiting for one
        // would leave the screen "disconnecting" for good.
        base::logWarning(kTag, "[OstrelProvider] Stop request failed");
        isBusy_ = false;
        emit changed();
        showError(context, &AppLocalizations::failedToStopService);
        // The refusal may mean that the held status is out of date, so the host is asked for the
        // real one.
        co_await refreshStatus();
        co_return;
    }

    if (channel_) answer = co_await channel_->checkOstrelPermission();
    if (!self) co_return;
    if (!answer) {
        // The user is asked only after the check found no permission; a missing channel ends in
        // the same error as a refusal.
        if (channel_) answer = co_await channel_->requestOstrelPermission();
        if (!self) co_return;
        if (!answer) {
            showError(context, &AppLocalizations::servicePermissionRequired);
            isBusy_ = false;
            emit changed();
            co_return;
        }
        // A permission granted just now takes the system a moment to apply.
        co_await base::sleepFor(kPermissionGrantedPause);
        if (!self) co_return;
    }

    // stopTunnel() passes no configuration, which the stop branch above does not need; a start
    // cannot go on without one.
    if (!config) {
        showError(context, std::string("Service configuration not available"));
        isBusy_ = false;
        emit changed();
        co_return;
    }

    // The answer still holds true from the permission step. Without this reset, a channel that
    // went away during the waits would pass for a successful start.
    answer = false;
    if (channel_) answer = co_await channel_->startOstrel(*config);
    if (!self || answer) co_return;
    showError(context, &AppLocalizations::failedToStartService);
    isBusy_ = false;
    emit changed();
}

QCoro::Task<bool> OstrelProvider::selectRouteMode(bool global) {
    if (disposed_ || status_ != TunnelStatus::Started || !channel_) co_return false;
    co_return co_await channel_->selectOutbound("DomesticSplit", global ? "Proxy" : "direct-out");
}

void OstrelProvider::scheduleRuleSetRefresh() {
    // A timer already running keeps its deadline, which counts from the moment it was first armed.
    if (ruleSetRefreshTimer_.active()) return;
    ruleSetRefreshTimer_ = base::Timers::instance().singleShot(kRuleSetRefreshDelay, this, [this] {
        // The handle is emptied on firing, which leaves the next connection free to arm a new
        // timer.
        ruleSetRefreshTimer_ = {};
        if (disposed_ || status_ != TunnelStatus::Started) return;
        requestRuleSetRefresh();
    });
}

void OstrelProvider::requestRuleSetRefresh() {
    // Set before the signal, so that a receiver that leads back into checkRuleSetRefreshDue()
    // finds the request already made.
    ruleSetRefreshDone_ = true;
    emit ruleSetRefreshRequested();
}

void OstrelProvider::appLifecycleChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) base::spawn(resumed(), std::string(kTag));
}

QCoro::Task<void> OstrelProvider::resumed() {
    QPointer<OstrelProvider> self(this);
    // The tunnel may have gone down or come up while the application was inactive, and the check
    // below relies on the status and connection time this call settles.
    co_await refreshStatus();
    if (self) checkRuleSetRefreshDue();
}

void OstrelProvider::checkRuleSetRefreshDue() {
    // The 600 s timer does not run while the application is suspended.
    if (disposed_ || status_ != TunnelStatus::Started || ruleSetRefreshDone_ || !connectedSince_) return;
    // Up since 10:00 and resumed at 10:12 gives 720000 ms, past the 600000 ms delay, so the
    // refresh is requested now and the timer cancelled to avoid a second one. Resumed at 10:05 it
    // gives 300000 ms, and the timer is left to run.
    const std::int64_t upForMs = base::UtcTime::now().epochMs() - connectedSince_->epochMs();
    if (upForMs < kRuleSetRefreshDelay.count()) return;
    ruleSetRefreshTimer_.cancel();
    requestRuleSetRefresh();
}

QCoro::Task<void> OstrelProvider::initServiceLogFile() {
    QPointer<OstrelProvider> self(this);
    std::optional<std::string> path;
    if (channel_) path = co_await channel_->getLogFilePath();
    if (!self) co_return;
    // With no path the tail timer is never started, and the held log stays empty.
    if (!path || path->empty()) {
        base::logError(kTag, "[OstrelProvider] Error: No log path returned from native");
        co_return;
    }
    serviceLog_.setFile(*path);
    base::logInfo(kTag, "[OstrelProvider] Using native log path: " + *path);
    startServiceLogTail();
}

void OstrelProvider::startServiceLogTail() {
    logTailTimer_ = base::Timers::instance().periodic(kLogTailInterval, this, [this] { tailServiceLog(); });
    // Reads once at once, so that existing lines show without waiting for the first interval.
    tailServiceLog();
}

void OstrelProvider::tailServiceLog() {
    if (disposed_) return;
    // Signals only when lines changed; otherwise QML would rebuild the whole list every second.
    if (serviceLog_.tail()) emit changed();
}

void OstrelProvider::clearServiceLogs() {
    serviceLog_.clear();
    emit changed();
}

QString OstrelProvider::exportServiceLogs() const {
    const QString now =
        QDateTime::fromMSecsSinceEpoch(base::Timers::instance().wallMs()).toString(Qt::ISODateWithMs);
    return QString::fromStdString(serviceLog_.exportText(now.toStdString()));
}

void OstrelProvider::disposeOstrelProvider() {
    if (disposed_) return;
    // The object lives on after this step, so the flag also stops work that is already queued or
    // waiting. A second call does nothing.
    disposed_ = true;
    if (auto* application = QCoreApplication::instance()) disconnect(application, nullptr, this, nullptr);
    logTailTimer_.cancel();
    ruleSetRefreshTimer_.cancel();
    if (channel_) channel_->closeStatusStream();
}

void OstrelProvider::showError(const QPointer<QObject>& context,
                               std::string_view (AppLocalizations::*text)() const) const {
    // Without a living context, as when stopTunnel() passes null, the failure is not shown.
    if (!context) return;
    // The text is looked up at the moment of failure, so it follows the language then in force.
    showError(context, std::string((catalogue().*text)()));
}

void OstrelProvider::showError(const QPointer<QObject>& context, const std::string& text) const {
    if (context && toasts_) toasts_->showErrorToast(context.data(), text);
}

}  // namespace app
