#include "app/screens/support/notice_bell_model.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>

#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/support/notice_meta_text.h"
#include "app/screens/support/notice_operations.h"
#include "app/screens/support/notice_popup_seen_store.h"
#include "app/screens/support/support_data.h"
#include "base/async.h"

namespace app {

namespace {

// Shared by every bell of the process.
struct BellProcessState {
    std::optional<std::int64_t> lastUnreadRefreshMs;  // monotonic
    bool popupCheckRunning = false;
    std::optional<std::int64_t> reloadedForCount;
};

BellProcessState& processState() {
    static BellProcessState state;
    return state;
}

bool signedIn(const ApiProvider* api) { return api && api->hasSession(); }
bool signedIn(const SupportData* data) { return data && signedIn(data->api()); }

std::vector<Notice> unseenNotices(const SupportData* data, const SeenIds& seen) {
    std::vector<Notice> out;
    if (!data) return out;
    for (const Notice& n : data->notices().notices)
        if (!n.isRead && !n.id.empty() && !seen.contains(n.id)) out.push_back(n);
    return out;
}

}  // namespace

NoticeBellModel::NoticeBellModel(QObject* parent) : QObject(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &NoticeBellModel::onApplicationStateChanged);
    refreshTimer_ = base::Timers::instance().periodic(kRefreshInterval, this, [this] {
        refreshUnreadCountThrottled(context_ ? context_->data() : nullptr);
    });
}

NoticeBellModel::~NoticeBellModel() {
    refreshTimer_.cancel();
    // A bell that goes with its pop-up shown lets the next one through.
    if (popup_.shown()) processState().popupCheckRunning = false;
}

void NoticeBellModel::setContext(SupportContext* context) {
    if (context_ == context) return;
    QObject::disconnect(apiConnection_);
    context_ = context;
    emit contextChanged();
    ApiProvider* api = context_ ? context_->api() : nullptr;
    SupportData* data = context_ ? context_->data() : nullptr;
    if (api && data) {
        apiConnection_ = connect(api, &ApiProvider::changed, this, &NoticeBellModel::rebuild);
        // The first ask ignores the minute between refreshes.
        if (api->hasSession()) {
            processState().lastUnreadRefreshMs = base::Timers::instance().monotonicMs();
            base::spawn(loadUnreadNoticeCount(*data), "notices");
        }
    }
    rebuild();
}

bool NoticeBellModel::refreshUnreadCountThrottled(SupportData* data) {
    if (!signedIn(data)) return false;
    BellProcessState& state = processState();
    const std::int64_t now = base::Timers::instance().monotonicMs();
    if (state.lastUnreadRefreshMs && now - *state.lastUnreadRefreshMs < kRefreshThrottleMs) return false;
    state.lastUnreadRefreshMs = now;
    base::spawn(loadUnreadNoticeCount(*data), "notices");
    return true;
}

void NoticeBellModel::resetProcessState() { processState() = BellProcessState{}; }
bool NoticeBellModel::popupCheckRunning() { return processState().popupCheckRunning; }

void NoticeBellModel::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) refreshUnreadCountThrottled(context_ ? context_->data() : nullptr);
}

QString NoticeBellModel::badgeText() const {
    const std::int64_t count = lastUnread_.value_or(0);
    if (count < 1) return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

QString NoticeBellModel::title() const {
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    return l10n ? QString::fromUtf8(l10n->noticeLabel().data(),
                                    static_cast<qsizetype>(l10n->noticeLabel().size()))
                : QString();
}

void NoticeBellModel::rebuild() {
    const SupportData* data = context_ ? context_->data() : nullptr;
    const bool in = signedIn(data);
    const std::int64_t count = data ? data->notices().unreadNoticeCount : 0;
    const std::size_t listed = data ? data->notices().notices.size() : 0;
    const auto previousUnread = lastUnread_;
    const auto previousListed = lastNoticeCount_;
    lastUnread_ = count;
    lastNoticeCount_ = listed;
    emit changed();
    const bool rose =
        !previousUnread || *previousUnread < count || (previousListed && *previousListed < listed);
    if (in && count > 0 && rose) {
        // After the current frame, and only while this bell still stands.
        QMetaObject::invokeMethod(
            this, [this] { base::spawn(showNoticePopupIfDue(), "notices"); }, Qt::QueuedConnection);
    }
}

QCoro::Task<bool> NoticeBellModel::showNoticePopupIfDue() {
    QPointer<NoticeBellModel> self(this);
    BellProcessState& state = processState();
    QPointer<SupportData> data = context_ ? context_->data() : nullptr;
    if (state.popupCheckRunning) co_return false;
    if (!signedIn(data) || data->notices().unreadNoticeCount <= 0) co_return false;
    state.popupCheckRunning = true;
    try {
        const std::int64_t count = data->notices().unreadNoticeCount;
        const std::string key = seenIdsKey(data->api()->user());
        SeenIds seen = readSeenIds(key);
        std::vector<Notice> unseen = unseenNotices(data, seen);
        // The list is reloaded at most once per unread count for the pop-up's sake.
        if (unseen.empty() && state.reloadedForCount != count) {
            const bool reloaded = co_await loadNotices(*data);
            if (reloaded) state.reloadedForCount = count;
            unseen = unseenNotices(data, seen);
        }
        if (unseen.empty() || !self) {
            state.popupCheckRunning = false;
            co_return false;
        }
        std::vector<Notice> newestFirst = unseen;
        std::stable_sort(newestFirst.begin(), newestFirst.end(), [](const Notice& a, const Notice& b) {
            return a.createdAt.instant() > b.createdAt.instant();
        });
        for (const Notice& n : unseen) seen.add(n.id);
        const Notice& shown = newestFirst.front();
        const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
        const auto further = static_cast<std::int64_t>(newestFirst.size()) - 1;
        NoticePopupContent popup;
        popup.id = QString::fromStdString(shown.id);
        popup.title = QString::fromStdString(shown.title);
        popup.content = QString::fromStdString(shown.content);
        popup.meta = QString::fromStdString(noticeMetaText(shown, l10n ? l10n->localeName() : "en"));
        popup.more =
            further > 0 && l10n ? QString::fromStdString(l10n->moreUnreadInInbox(further)) : QString();
        popup_ = popup;
        emit popupChanged();
        saveSeenIds(key, seen);
        // The flag stays up until the pop-up is closed.
        co_return true;
    } catch (const std::exception&) {
        state.popupCheckRunning = false;
        co_return false;
    }
}

void NoticeBellModel::closePopup() {
    if (!popup_.shown()) return;
    popup_ = {};
    processState().popupCheckRunning = false;
    emit popupChanged();
}

void NoticeBellModel::viewAllFromPopup() {
    tapHaptic();
    closePopup();
    if (context_ && context_->router()) context_->router()->push(QStringLiteral("/notices"));
}

void NoticeBellModel::tap() {
    tapHaptic();
    if (!context_ || !context_->router()) return;
    context_->router()->push(signedIn(context_->api()) ? QStringLiteral("/notices")
                                                       : QStringLiteral("/login"));
}

}  // namespace app
