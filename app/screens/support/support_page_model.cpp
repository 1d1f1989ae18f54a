/*
 * Runs a support page with a ticket list, a form for a new ticket and one open conversation. User
 * actions check their input, set a busy flag and spawn a coroutine, which updates the state after
 * its wait and emits `changed`; that signal rebuilds both row lists. The open ticket is a copy of
 * its list entry, so the two must be updated together. While a ticket is open a timer reloads the
 * tickets in the background. Each coroutine must check that the model still exists after a wait
 * before touching a member.
 */
#include "app/screens/support/support_page_model.h"

#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "app/api/support/ticket_operations.h"
#include "app/foundation/tap_throttle.h"
#include "app/foundation/ui/app_router.h"
#include "app/foundation/ui/haptics.h"
#include "app/foundation/ui/ostrel_messenger.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/support/support_cache.h"
#include "app/screens/support/support_error_texts.h"
#include "app/screens/support/ticket_conversation.h"
#include "app/screens/support/ticket_texts.h"
#include "app/screens/support/ticket_unread.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::string pageLowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string textMember(const base::Json& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? it->get<std::string>() : std::string();
}

base::Json idOf(const base::Json& ticket) { return ticket.value("id", base::Json(nullptr)); }

// An id that is absent or not an integer, such as a numeric string, gives 0.
std::int64_t integerId(const base::Json& ticket) {
    const base::Json id = idOf(ticket);
    return id.is_number_integer() ? id.get<std::int64_t>() : 0;
}

// A length of 12 against a limit of 100 gives "12/100". QString lengths count UTF-16 units, so an
// emoji outside the basic plane counts as two.
QString counterText(qsizetype length, qsizetype limit) {
    return QString::number(length) + QLatin1Char('/') + QString::number(limit);
}

}  // namespace

SupportPageModel::SupportPageModel(QObject* parent) : QObject(parent) {
    // Made in the constructor, so the rows are rebuilt before outside listeners see `changed`.
    connect(this, &SupportPageModel::changed, this, &SupportPageModel::updateRows);
}

SupportPageModel::~SupportPageModel() { stopRefreshTimer(); }

void SupportPageModel::setContext(SupportContext* context) {
    if (context_ == context) return;
    // The former cache must stop driving this page. The new one is connected because the unread
    // marks depend on the last-seen times it holds.
    QObject::disconnect(cacheConnection_);
    context_ = context;
    if (context_ && context_->cache())
        cacheConnection_ =
            connect(context_->cache(), &SupportCache::changed, this, &SupportPageModel::changed);
    emit contextChanged();
    if (context_) refreshTicketList();
}

void SupportPageModel::setTab(int tab) {
    if (tab_ == tab) return;
    tab_ = tab;
    emit changed();
}

void SupportPageModel::setSubjectText(const QString& text) {
    // Cut before the comparison, so typing past the limit leaves the stored text alone and emits
    // nothing.
    const QString next = text.left(kSubjectLimit);
    if (next == subject_) return;
    subject_ = next;
    emit fieldsChanged();
}

void SupportPageModel::setContentText(const QString& text) {
    const QString next = text.left(kContentLimit);
    if (next == content_) return;
    content_ = next;
    emit fieldsChanged();
}

void SupportPageModel::setReplyText(const QString& text) {
    const QString next = text.left(kReplyLimit);
    if (next == reply_) return;
    reply_ = next;
    emit fieldsChanged();
}

void SupportPageModel::showError(const std::string& text) {
    if (context_ && context_->messenger()) context_->messenger()->showError(text);
}

// ---- the ticket list ----

void SupportPageModel::refreshTicketList() { base::spawn(loadList(), "support"); }

QCoro::Task<void> SupportPageModel::loadList() {
    QPointer<SupportPageModel> self(this);
    QPointer<ApiProvider> api = context_ ? context_->api() : nullptr;
    // Without a provider the list stays as it is; only the busy flag is dropped.
    if (!api) {
        loadingTickets_ = false;
        emit changed();
        co_return;
    }
    loadingTickets_ = true;
    emit changed();
    const SupportTicketsLoad load = co_await loadSupportTickets(*api);
    // The page may have been closed during the load, and its members are then gone.
    if (!self) co_return;
    loadingTickets_ = false;
    // A failed load keeps what is shown and cached: an empty list would be a lie.
    if (load.tickets) {
        tickets_ = *load.tickets;
        cacheTickets();
    } else if (load.failure) {
        showError(*load.failure);
    }
    emit changed();
}

void SupportPageModel::cacheTickets() {
    // The cache emits its own `changed`, which comes back here and rebuilds the rows, so
    // `tickets_` must be complete before this call. The write's result is ignored, since the list
    // in memory is still good.
    if (context_ && context_->cache()) (void)context_->cache()->setCachedSupportTickets(tickets_);
}

// ---- a new ticket ----

void SupportPageModel::submitTicket() {
    // The busy test comes first, so a tap during a running submit never reaches the throttle.
    if (submitting_ || !throttleTap("support_submit", kSubmitThrottle)) return;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (!l10n) return;
    // The checks and the request both use the trimmed text: spaces alone count as empty, and
    // padding does not help a subject reach the minimum length.
    const QString subject = subject_.trimmed();
    const QString content = content_.trimmed();
    if (subject.isEmpty() || content.isEmpty()) {
        showError(std::string(l10n->fillAllRequiredFields()));
        return;
    }
    if (subject.length() < kSubjectMinimum) {
        showError(std::string(l10n->subjectAtLeast5Characters()));
        return;
    }
    if (!context_->api()) {
        showError(std::string(l10n->serviceUnavailable()));
        return;
    }
    // Set only after every check has passed, so no early return can leave the form busy, and
    // before the spawn, so a second tap is refused at once.
    submitting_ = true;
    emit changed();
    base::spawn(submit(subject.toStdString(), content.toStdString()), "support");
}

QCoro::Task<void> SupportPageModel::submit(std::string subject, std::string content) {
    QPointer<SupportPageModel> self(this);
    QPointer<ApiProvider> api = context_->api();
    // Shared because the same request may be awaited twice, first under the time limit and then to
    // its end. Calling submitSupportTicket again instead could create a second ticket.
    base::Shared<base::Json> work(submitSupportTicket(*api, std::move(subject), std::move(content)));
    std::optional<base::Json> created;
    std::optional<std::string> failure;
    try {
        auto timed = co_await base::withTimeout(work, kGuardLimit);
        if (!timed.timedOut) {
            created = std::move(*timed.value);
        } else {
            // The busy state lasts until the request has ended (it is sent once and
            // ends within its own time limit); one that got through late counts.
            failure = kTimedOutText;
            try {
                created = co_await work;
                // A late success clears the timeout text and is treated like a prompt one. If the
                // late request throws, the empty handler leaves the timeout text as the failure.
                failure.reset();
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception& e) {
        failure = describeError(e);
    }
    if (!self) co_return;
    // Read again after the wait, since the context may have been replaced or destroyed meanwhile.
    // A non-null catalogue also proves that `context_` is set for the messenger call below.
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (failure) {
        if (l10n) showError(submitErrorMessage(*l10n, *failure));
    } else {
        if (l10n && context_->messenger())
            context_->messenger()->showSuccess(std::string(l10n->supportTicketCreated()));
        // An answer that is not an object still shows the success message, but the typed text and
        // the list stay as they were.
        if (created && created->is_object()) applySubmitted(*created);
    }
    submitting_ = false;
    emit changed();
}

void SupportPageModel::applySubmitted(const base::Json& ticket) {
    subject_.clear();
    content_.clear();
    emit fieldsChanged();
    // Put at the front by hand, so the new ticket shows without another load.
    tickets_.insert(tickets_.begin(), ticket);
    cacheTickets();
    tab_ = 0;
    emit changed();
}

// ---- the conversation ----

void SupportPageModel::openTicketAt(int index) {
    if (index < 0 || index >= static_cast<int>(tickets_.size())) return;
    tapHaptic();
    // A copy, not a reference: a reload replaces the whole of `tickets_` while the conversation
    // stays open.
    selected_ = tickets_[static_cast<std::size_t>(index)];
    loadingConversation_ = true;
    emit changed();
    messages_ = buildConversation(*selected_, true);
    loadingConversation_ = false;
    emit changed();
    recordTicketSeen(context_ ? context_->cache() : nullptr, *selected_);
    startRefreshTimer();
    emit scrollToEnd();
}

void SupportPageModel::back() {
    tapHaptic();
    // Back has two levels: from an open ticket it returns to the list, and only from the list does
    // it leave the page.
    if (!selected_) {
        if (context_ && context_->router()) context_->router()->pop();
        return;
    }
    // No further background reload starts after this. One already waiting finds `selected_` empty
    // when it resumes and changes nothing.
    stopRefreshTimer();
    selected_.reset();
    messages_ = base::Json::array();
    emit changed();
}

void SupportPageModel::refresh() {
    // Only a refresh asked for by the user sets this flag, so background reloads do not block the
    // button.
    if (refreshing_) return;
    if (!selected_) {
        refreshTicketList();
        return;
    }
    base::spawn(refreshOpenTicket(true), "support");
}

void SupportPageModel::startRefreshTimer() {
    // Cancelling first keeps a single timer running when a ticket is opened while another is still
    // open.
    stopRefreshTimer();
    refreshTimer_ = base::Timers::instance().periodic(
        kRefreshInterval, this, [this] { base::spawn(refreshOpenTicket(false), "support"); });
}

void SupportPageModel::stopRefreshTimer() { refreshTimer_.cancel(); }

QCoro::Task<void> SupportPageModel::refreshOpenTicket(bool showBusy) {
    QPointer<SupportPageModel> self(this);
    QPointer<ApiProvider> api = context_ ? context_->api() : nullptr;
    if (!selected_ || !api) co_return;
    if (showBusy) {
        refreshing_ = true;
        emit changed();
    }
    try {
        const SupportTicketsLoad load = co_await loadSupportTickets(*api);
        // All three can have changed during the wait: the page may be gone, the load may have
        // failed, or the ticket may have been closed. A failed load is not reported here, so a
        // background reload raises no error message.
        if (self && load.tickets && selected_) {
            // Taken after the wait, so the answer is matched to the ticket open now and not to the
            // one open when the load began.
            const base::Json openId = idOf(*selected_);
            for (const auto& ticket : *load.tickets) {
                if (idOf(ticket) != openId) continue;
                // The list is replaced only when it still contains the open ticket. `ticket`
                // refers into `load`, not `tickets_`, so it stays valid through this assignment
                // and the signal.
                tickets_ = *load.tickets;
                emit changed();
                updateOpenTicket(ticket);
                break;
            }
        }
    } catch (const std::exception& e) {
        base::logDebug("support", std::string("Error refreshing ticket: ") + e.what());
    }
    // Exceptions are caught above, so the busy flag is also cleared after a failed load.
    if (self && showBusy) {
        refreshing_ = false;
        emit changed();
    }
}

void SupportPageModel::updateOpenTicket(const base::Json& fresh) {
    base::Json conversation = buildConversation(fresh);
    // Returns before any signal, so a reload without news neither redraws the conversation nor
    // moves the reader's scroll position.
    if (sameConversationEnd(conversation, messages_)) return;
    // Counted before the messages are replaced. Going from 4 to 5 scrolls to the end; staying at 5
    // with a different end only redraws.
    const std::size_t before = messages_.size();
    selected_ = fresh;
    messages_ = std::move(conversation);
    emit changed();
    recordTicketSeen(context_ ? context_->cache() : nullptr, fresh);
    if (messages_.size() > before) emit scrollToEnd();
}

void SupportPageModel::sendReply() {
    const QString text = reply_.trimmed();
    // One reply at a time: the send action of the field is refused like the button.
    if (text.isEmpty() || !selected_ || sendingReply_) return;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    // Compared in lower case, so "Closed" counts too. The reply is refused here without a request.
    if (pageLowered(textMember(*selected_, "status")) == "closed") {
        if (l10n) showError(std::string(l10n->ticketClosedOpenNew()));
        return;
    }
    sendingReply_ = true;
    emit changed();
    base::spawn(reply(text.toStdString()), "support");
}

QCoro::Task<void> SupportPageModel::reply(std::string text) {
    QPointer<SupportPageModel> self(this);
    QPointer<ApiProvider> api = context_ ? context_->api() : nullptr;
    // Starts as a failure, so a missing provider takes the error path below. With no "error"
    // member, that shows the generic text.
    base::Json answer = base::Json{{"success", false}};
    // The ticket id is read before the wait, because `selected_` may be empty afterwards.
    if (api) answer = co_await replyToTicket(*api, integerId(*selected_), text);
    if (!self) co_return;
    // The answer may be a bare boolean or an object with "success"; any other shape, or an object
    // without that member, counts as failure.
    const bool ok =
        answer.is_boolean() ? answer.get<bool>() : answer.is_object() && answer.value("success", false);
    if (ok) {
        appendLocalReply(
            base::Json{{"from", "user"}, {"time", base::UtcTime::now().toIso8601()}, {"txt", text}});
        // Runs after the append, so the cached list includes the new reply.
        cacheTickets();
        // Cleared only on success; after a failure the typed text stays in the field for another
        // try.
        reply_.clear();
        emit fieldsChanged();
        emit scrollToEnd();
    } else if (const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr) {
        std::optional<std::string> error;
        if (answer.is_object() && answer.contains("error") && answer["error"].is_string())
            error = answer["error"].get<std::string>();
        showError(replyErrorMessage(*l10n, error));
    }
    // Reached from both branches, so a refused reply does not block the next one.
    sendingReply_ = false;
    emit changed();
}

void SupportPageModel::appendLocalReply(const base::Json& message) {
    // The message goes into the shown conversation, the ticket in the list and the open copy.
    // Without the last two, closing and reopening the ticket before a reload would lose it from
    // view.
    messages_.push_back(message);
    if (selected_) {
        const base::Json openId = idOf(*selected_);
        for (auto& ticket : tickets_) {
            if (idOf(ticket) != openId) continue;
            ticket = withAppendedResponse(ticket, message);
            selected_ = ticket;
            break;
        }
    }
    emit changed();
}

// ---- what the views show ----

void SupportPageModel::updateRows() {
    ticketList_.setRows(ticketRowsForView());
    messageList_.setRows(messageRowsForView());
}

QList<QVariantMap> SupportPageModel::ticketRowsForView() const {
    QList<QVariantMap> out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    // Labels and dates need the catalogue, so until one has loaded the list is empty even if
    // tickets are held.
    if (!l10n) return out;
    const TicketLastSeen seen = readTicketLastSeen(context_->cache());
    // Taken once, so all rows are dated against the same moment.
    const base::UtcTime now = base::UtcTime::now();
    for (const auto& ticket : tickets_) {
        const TicketStatusChip chip = ticketStatusChip(*l10n, ticket.value("status", base::Json(nullptr)));
        QVariantMap row;
        row["id"] = qs(base::textOf(idOf(ticket)));
        row["idText"] = QStringLiteral("#") + qs(base::textOf(idOf(ticket)));
        row["subject"] = qs(textMember(ticket, "subject"));
        row["preview"] = qs(stripDeviceFooter(textMember(ticket, "content")));
        row["date"] = qs(formatTicketDate(*l10n, ticket.value("created_at", base::Json(nullptr)), now));
        row["unread"] = isTicketUnread(ticket, seen);
        row["statusLabel"] = qs(chip.label);
        row["statusColour"] = QString::fromLatin1(chip.colour);
        row["statusIcon"] = QString::fromLatin1(chip.icon);
        out.push_back(row);
    }
    return out;
}

OpenTicketHeader SupportPageModel::openTicketForView() const {
    OpenTicketHeader out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    // With no open ticket or no catalogue the header keeps its default values.
    if (!selected_ || !l10n) return out;
    const TicketStatusChip chip = ticketStatusChip(*l10n, selected_->value("status", base::Json(nullptr)));
    out.title = QStringLiteral("#") + qs(base::textOf(idOf(*selected_)));
    // Tests presence only: a subject that is there but not a string gives true with an empty text.
    out.hasSubject = selected_->contains("subject");
    out.subject = qs(textMember(*selected_, "subject"));
    out.date = qs(
        formatTicketDate(*l10n, selected_->value("created_at", base::Json(nullptr)), base::UtcTime::now()));
    out.statusLabel = qs(chip.label);
    out.statusColour = QColor(QString::fromLatin1(chip.colour));
    out.statusIcon = QString::fromLatin1(chip.icon);
    return out;
}

QList<QVariantMap> SupportPageModel::messageRowsForView() const {
    QList<QVariantMap> out;
    const AppLocalizations* l10n = context_ ? context_->localizations() : nullptr;
    if (!l10n) return out;
    const base::UtcTime now = base::UtcTime::now();
    for (const auto& message : messages_) {
        const bool own = isOwnMessage(message);
        QVariantMap row;
        row["own"] = own;
        row["sender"] = qs(std::string(own ? l10n->ticketSenderYou() : l10n->ticketSenderSupport()));
        row["txt"] = qs(textMember(message, "txt"));
        row["time"] = qs(formatMessageTime(*l10n, message.value("time", base::Json(nullptr)), now));
        out.push_back(row);
    }
    return out;
}

QString SupportPageModel::subjectCounter() const { return counterText(subject_.length(), kSubjectLimit); }
CounterLevel SupportPageModel::subjectCounterLevel() const {
    // The `app::` is required: inside the class the plain name finds this member, which takes no
    // argument.
    return app::subjectCounterLevel(subject_.length());
}
QString SupportPageModel::contentCounter() const { return counterText(content_.length(), kContentLimit); }
CounterLevel SupportPageModel::contentCounterLevel() const {
    return app::contentCounterLevel(content_.length());
}
QString SupportPageModel::counterColour(int level) const {
    return QString::fromLatin1(counterLevelColour(static_cast<CounterLevel>(level)));
}

QString SupportPageModel::replyCounter() const {
    // An empty field shows no counter at all, unlike the subject and content fields, which start
    // from 0.
    return reply_.isEmpty() ? QString() : counterText(reply_.length(), kReplyLimit);
}
CounterLevel SupportPageModel::replyCounterLevel() const { return app::replyCounterLevel(reply_.length()); }

}  // namespace app
