/*
 * Forwards the dashboard's account questions and requests to the one ApiProvider, adding no state
 * of its own beyond a guarded pointer to it. Each call checks that pointer first, so the account
 * outlives its provider and then answers like a signed-out user on the automatic node. Synchronous
 * calls use the member directly, while those that wait first take a copy into the coroutine's
 * frame.
 */
#include "app/screens/dashboard/nodes/provider_node_account.h"

#include "app/api/provider/api_provider.h"
#include "app/api/support/ticket_operations.h"
#include "app/foundation/errors.h"
#include "app/screens/dashboard/connect_failure_ticket.h"

namespace app {

bool ProviderNodeAccount::hasSession() const { return api_ && api_->hasSession(); }
bool ProviderNodeAccount::isMember() const { return api_ && api_->isMember(); }
// The expiry checks fail closed: without a provider the membership counts as lapsed, whereas the
// session and member checks answer false.
bool ProviderNodeAccount::isMembershipLapsed() const { return !api_ || api_->hasMembershipExpired(); }
bool ProviderNodeAccount::isCachedMembershipExpired() const {
    return !api_ || api_->isCachedMembershipExpired();
}

std::optional<std::string> ProviderNodeAccount::membershipExpiryText() const {
    return api_ ? api_->membershipExpiryText() : std::nullopt;
}

std::optional<std::string> ProviderNodeAccount::userEmail() const {
    return api_ ? api_->emailOf() : std::nullopt;
}

QCoro::Task<void> ProviderNodeAccount::refreshMembership() {
    // From here on only this local copy is used, not the account object. A QPointer turns null
    // when the provider is destroyed but does not keep it alive.
    QPointer<ApiProvider> api = api_;
    if (api) co_await api->refreshMembership();
}

QCoro::Task<std::optional<std::string>> ProviderNodeAccount::getTunnelConfig() {
    QPointer<ApiProvider> api = api_;
    if (!api) co_return std::nullopt;
    std::optional<std::string> config = co_await api->getConfig();
    co_return config;
}

QCoro::Task<std::optional<std::string>> ProviderNodeAccount::fetchTunnelConfig(bool store) {
    QPointer<ApiProvider> api = api_;
    if (!api) co_return std::nullopt;
    std::optional<std::string> config = co_await api->fetchConfig(store, false);
    co_return config;
}

QCoro::Task<void> ProviderNodeAccount::saveTunnelConfig(std::string text) {
    // The store call is synchronous, so the task never suspends; without a provider the text is
    // dropped silently.
    if (api_) api_->storeEncodedConfig(text);
    co_return;
}

QCoro::Task<base::Json> ProviderNodeAccount::submitSupportTicket(std::string subject, std::string content) {
    QPointer<ApiProvider> api = api_;
    // Unlike its neighbours this reports a missing provider as an exception, which reaches the
    // caller when it awaits the task.
    if (!api) throw StateError("no API provider");
    // The qualifier is needed: inside the class the bare name finds this member, which hides the
    // free function.
    base::Json ticket = co_await app::submitSupportTicket(*api, std::move(subject), std::move(content));
    co_return ticket;
}

// Null once the provider is gone, so check it before connecting.
QObject* ProviderNodeAccount::changeNotifier() { return api_.data(); }

QCoro::Task<std::optional<std::string>> ProviderNodeAccount::fetchFreshTunnelConfig() {
    QPointer<ApiProvider> api = api_;
    if (!api) co_return std::nullopt;
    std::optional<std::string> config = co_await api->refreshConfigNow();
    co_return config;
}

QCoro::Task<void> ProviderNodeAccount::refreshPublicData(bool force) {
    QPointer<ApiProvider> api = api_;
    if (api) co_await api->refreshPublicData(force);
}

QCoro::Task<void> ProviderNodeAccount::loadServers(bool force) {
    QPointer<ApiProvider> api = api_;
    if (api) co_await api->loadServers(force);
}

std::vector<base::Json> ProviderNodeAccount::serverList() const {
    std::vector<base::Json> out;
    // A list that is not an array, such as one not loaded yet, gives an empty result.
    if (!api_ || !api_->servers().is_array()) return out;
    for (const base::Json& server : api_->servers()) out.push_back(server);
    return out;
}

std::string ProviderNodeAccount::selectedNodeLabel() const {
    return api_ ? api_->nodeChoice() : std::string("All");
}
bool ProviderNodeAccount::isAutoNode() const { return !api_ || api_->isAutoNode(); }

bool ProviderNodeAccount::isCountryRestricted(const std::string& country) const {
    return api_ && api_->isCountryRestricted(QString::fromStdString(country));
}

void ProviderNodeAccount::selectNode(const std::string& text) {
    if (api_) api_->selectNode(QString::fromStdString(text));
}

void ProviderNodeAccount::setNodeLabel(const std::string& text) {
    if (api_) api_->setNodeLabel(QString::fromStdString(text));
}

int ProviderNodeAccount::serverCountOffset() const {
    return api_ ? static_cast<int>(api_->serverCountOffset()) : 50;
}

}  // namespace app
