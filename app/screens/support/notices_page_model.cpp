/*
 * Keeps a QML list of notices in step with the state held by support's data, and starts the loads
 * and read marks as coroutines. The provider's `changed` signal is passed on as this model's own,
 * and that signal rebuilds the rows, so new data reaches the view through it and not through a
 * load's result. The coroutines defined here hold the model by QPointer, because it may be
 * destroyed while they wait.
 */
#include "app/screens/support/notices_page_model.h"

#include "app/api/provider/api_provider.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/support/notice_meta_text.h"
#include "app/screens/support/notice_operations.h"
#include "app/screens/support/support_data.h"
#include "base/async.h"

namespace app {

NoticesPageModel::NoticesPageModel(QObject* parent) : QObject(parent) {
    // Connected before any outside listener can be, and Qt calls slots in connection order, so the
    // rows are already rebuilt when a view reacts to `changed`.
    connect(this, &NoticesPageModel::changed, this, &NoticesPageModel::updateRows);
}

void NoticesPageModel::setContext(SupportContext* context) {
    if (context_ == context) return;
    // Without this the former context's provider would go on triggering rebuilds after the switch.
    QObject::disconnect(apiConnection_);
    context_ = context;
    if (context_ && context_->api())
        apiConnection_ = connect(context_->api(), &ApiProvider::changed, this, &NoticesPageModel::changed);
    emit contextChanged();
    // Emitted for a null context too, which empties the rows. With a context, the notices already
    // held show before the reload ends.
    emit changed();
    if (context_) reload(false);
}

bool NoticesPageModel::hasProvider() const { return context_ && context_->api() && context_->data(); }

int NoticesPageModel::unreadCount() const {
    return hasProvider() ? static_cast<int>(context_->data()->notices().unreadNoticeCount) : 0;
}

bool NoticesPageModel::loading() const { return hasProvider() && context_->data()->notices().noticesLoading; }

void NoticesPageModel::showFailure() {
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (l10n && context_->messenger())
        context_->messenger()->showError(std::string(l10n->unableToRefreshNotices()));
}

void NoticesPageModel::reload(bool showError) { base::spawn(runReload(showError), "notices"); }

void NoticesPageModel::pullToRefresh() { reload(true); }

QCoro::Task<void> NoticesPageModel::runReload(bool showError) {
    QPointer<NoticesPageModel> self(this);
    // Without a provider `ok` stays false, so a pull reports failure while a silent reload says
    // nothing.
    QPointer<SupportData> data = hasProvider() ? context_->data() : nullptr;
    bool ok = false;
    if (data) ok = co_await loadNotices(*data);
    if (!self) co_return;
    if (!ok && showError) showFailure();
    // Sent after success and failure alike, so a view waiting on a pull learns that it has ended.
    emit reloaded();
}

void NoticesPageModel::markReadAt(int index) {
    if (!hasProvider()) return;
    const auto& listed = context_->data()->notices().notices;
    // The index comes from the view and is checked against the current list before use.
    if (index < 0 || index >= static_cast<int>(listed.size())) return;
    selectionHaptic();
    // Tested after the haptic, so a tap on a read card is still felt but sends no request.
    if (listed[static_cast<std::size_t>(index)].isRead) return;
    // No message either way: the card changes when the provider tells.
    base::spawn(markNoticeRead(*context_->data(), listed[static_cast<std::size_t>(index)].id), "notices");
}

void NoticesPageModel::back() {
    if (context_ && context_->router()) context_->router()->pop();
}

void NoticesPageModel::markAllRead() { base::spawn(runMarkAll(), "notices"); }

QCoro::Task<void> NoticesPageModel::runMarkAll() {
    QPointer<NoticesPageModel> self(this);
    QPointer<SupportData> data = hasProvider() ? context_->data() : nullptr;
    bool ok = false;
    if (data) ok = co_await markAllNoticesRead(*data);
    if (self && !ok) showFailure();
}

void NoticesPageModel::updateRows() {
    QList<QVariantMap> out;
    if (hasProvider()) {
        const AppLocalizations* l10n = context_->localizations();
        const std::string locale = l10n ? l10n->localeName() : "en";
        const auto& notices = context_->data()->notices().notices;
        out.reserve(static_cast<qsizetype>(notices.size()));
        for (const Notice& n : notices) {
            out.push_back({{"id", QString::fromStdString(n.id)},
                           {"title", QString::fromStdString(n.title)},
                           {"content", QString::fromStdString(n.content)},
                           {"meta", QString::fromStdString(noticeMetaText(n, locale))},
                           {"read", n.isRead}});
        }
    }
    // Without a provider `out` is still empty, so this clears the rows.
    rows_.setRows(std::move(out));
}

}  // namespace app
