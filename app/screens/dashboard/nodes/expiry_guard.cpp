/*
 * Closes a running tunnel once the membership's expiry time has passed. The periodic timer, the
 * account's change signal and a return to the foreground all lead to checkExpiryDisconnect(),
 * which starts the expiryDisconnect() coroutine when the tunnel is Started. That toggles the
 * tunnel, polls until it has left Started, warns the user and refreshes the membership.
 * expiryDisconnectRunning_ admits one such run at a time, and expiryNoticeShown_ limits the
 * warning to one per expiry episode.
 */
#include "app/screens/dashboard/nodes/expiry_guard.h"

#include "app/api/membership/membership_cache.h"
#include "app/foundation/settings_store.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/dashboard/connect_dates.h"
#include "app/screens/dashboard/nodes/node_account.h"
#include "app/vpn/channel/ostrel_provider.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {
constexpr std::string_view kExpiryGuardTag = "Dashboard";
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }
}  // namespace

ExpiryGuard::ExpiryGuard(DashboardServices services, QObject* context, QObject* parent)
    : QObject(parent), services_(std::move(services)), context_(context) {}

ExpiryGuard::~ExpiryGuard() { dispose(); }

void ExpiryGuard::attachApiProviderWatch() {
    if (!mounted()) return;
    if (NodeAccount* account = services_.nodeAccount) {
        // Calling this again with the same notifier must not connect twice, or one change would
        // run the check twice. A different notifier replaces the old one.
        if (QObject* notifier = account->changeNotifier(); notifier && notifier != watchedApiProvider_) {
            if (watchedApiProvider_) disconnect(watchedApiProvider_, nullptr, this, nullptr);
            watchedApiProvider_ = notifier;
            // The notifier is known only as a QObject, so the connection is made by name at run
            // time: it needs a changed() signal there and checkExpiryDisconnect() declared as a
            // slot here.
            connect(notifier, SIGNAL(changed()), this, SLOT(checkExpiryDisconnect()));
        }
    }
    expiryTimer_.cancel();
    expiryTimer_ =
        base::Timers::instance().periodic(kCheckInterval, this, [this] { checkExpiryDisconnect(); });
    // Checks now, so an already expired membership does not wait for the first timer interval.
    checkExpiryDisconnect();
}

void ExpiryGuard::dispose() {
    if (disposed_) return;
    disposed_ = true;
    expiryTimer_.cancel();
    expiryTimer_ = {};
    if (watchedApiProvider_) disconnect(watchedApiProvider_, nullptr, this, nullptr);
    watchedApiProvider_ = nullptr;
}

void ExpiryGuard::onAppLifecycleChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) checkExpiryDisconnect();
}

// The account's text wins over the stored one. An account that throws, or has no text or an empty
// one, falls through to the cache; none comes back when the cache has nothing either.
std::optional<std::string> ExpiryGuard::dashboardExpiryText() const {
    try {
        if (NodeAccount* account = services_.nodeAccount) {
            std::optional<std::string> text = account->membershipExpiryText();
            if (hasText(text)) return text;
        }
    } catch (...) {
    }
    if (const MembershipCache* cache = services_.membership; cache && hasText(cache->membershipExpiredAt()))
        return cache->membershipExpiredAt();
    return std::nullopt;
}

void ExpiryGuard::checkExpiryDisconnect() {
    if (!mounted()) return;
    if (!isPastTime(dashboardExpiryText())) {
        // The episode is over: the next expiry warns again.
        expiryNoticeShown_ = false;
        return;
    }
    OstrelProvider* tunnel = services_.ostrel;
    // An expired membership with a stopped tunnel needs nothing here.
    if (!tunnel || tunnel->status() != TunnelStatus::Started || expiryDisconnectRunning_) return;
    // Set before the coroutine starts, so a timer tick or account change during its waits cannot
    // toggle the tunnel a second time.
    expiryDisconnectRunning_ = true;
    base::spawn(expiryDisconnect(tunnel), std::string(kExpiryGuardTag));
}

// Reads the status once without waiting, then after each of up to kStopPolls sleeps. A tunnel that
// leaves Started during the second sleep gives true after two intervals; one still Started after
// the last poll gives false. The getter is taken by value because it must live in the coroutine
// frame across the sleeps.
QCoro::Task<bool> ExpiryGuard::waitUntilNotStarted(StatusGetter status) {
    auto read = [&status]() -> std::optional<TunnelStatus> {
        try {
            return status();
        } catch (...) {
            // No status differs from Started, so a failed read, like a tunnel that is gone, counts
            // as stopped.
            return std::nullopt;
        }
    };
    if (read() != TunnelStatus::Started) co_return true;
    for (int poll = 0; poll < kStopPolls; ++poll) {
        co_await base::sleepFor(kStopPollInterval);
        if (read() != TunnelStatus::Started) co_return true;
    }
    co_return false;
}

QCoro::Task<void> ExpiryGuard::expiryDisconnect(OstrelProvider* provider) {
    QPointer<ExpiryGuard> self(this);
    // Guards live in the frame as named locals: temporaries of a co_await
    // expression holding a QPointer are not safe with this compiler.
    QPointer<OstrelProvider> tunnel(provider);
    const StatusGetter status = [tunnel]() -> std::optional<TunnelStatus> {
        if (!tunnel) return std::nullopt;
        return tunnel->status();
    };
    const AppLocalizations* t = mounted() ? services_.localizations() : nullptr;
    // The text is copied before the first wait, so the warning does not depend on the catalogue
    // still being there afterwards.
    const std::optional<std::string> notice =
        t ? std::optional<std::string>(std::string(t->membershipExpiredConnectionClosed())) : std::nullopt;

    bool confirmed = false;
    try {
        QPointer<QObject> noContext;
        if (tunnel) co_await tunnel->toggleTunnel(noContext, std::nullopt);
        confirmed = co_await waitUntilNotStarted(status);
    } catch (const std::exception& e) {
        base::logWarning(kExpiryGuardTag, std::string("[Dashboard] expiry disconnect failed: ") + e.what());
        confirmed = false;
    }
    // The guard may have been destroyed during the waits, so no member may be touched before this
    // test.
    if (!self) co_return;
    // Cleared on failure too; otherwise the next check would return early and never retry.
    expiryDisconnectRunning_ = false;
    if (!confirmed) {
        base::logWarning(kExpiryGuardTag,
                         "[Dashboard] expiry disconnect not confirmed (tunnel still STARTED); will retry on "
                         "the next check");
        co_return;
    }
    // If the user reconnects while still expired, the tunnel is closed again but neither the
    // warning nor the refresh repeats. With no catalogue at the start there is no notice, and the
    // flag stays unset.
    if (expiryNoticeShown_ || !notice) co_return;
    expiryNoticeShown_ = true;
    errorHaptic();
    if (services_.messenger) services_.messenger->showWarning(*notice, kNoticeDuration);
    base::spawn(refreshMembershipAfterExpiry(), std::string(kExpiryGuardTag));
}

// A failed refresh is only logged, since the tunnel is already closed by then. Nothing after the
// wait uses a member, so this coroutine needs no guard pointer to itself.
QCoro::Task<void> ExpiryGuard::refreshMembershipAfterExpiry() {
    if (!mounted()) co_return;
    NodeAccount* account = services_.nodeAccount;
    if (!account || !account->hasSession()) co_return;
    try {
        co_await account->refreshMembership();
    } catch (const std::exception& e) {
        base::logWarning(kExpiryGuardTag,
                         std::string("[Dashboard] membership refresh after expiry failed: ") + e.what());
    } catch (...) {
        base::logWarning(kExpiryGuardTag,
                         "[Dashboard] membership refresh after expiry failed: unknown error");
    }
}

}  // namespace app
