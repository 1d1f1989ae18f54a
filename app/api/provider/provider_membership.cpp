// Membership and usage, the node choice and the server list of the provider.
#include "app/api/guarded.h"
#include "app/api/membership/member_answer.h"
#include "app/api/membership/membership_cache.h"
#include "app/api/membership/server_list.h"
#include "app/api/provider/api_provider.h"
#include "app/api/provider/tunnel_config_access.h"
#include "app/api/service/api_service.h"
#include "base/async.h"
#include "base/log.h"

namespace app {

namespace {
constexpr std::string_view kProviderMembershipTag = "ApiProvider";
}  // namespace

// ---- membership ----

QCoro::Task<void> ApiProvider::refreshMembership() {
    // The provider can be destroyed while the request is awaited; the lambdas and the code after
    // co_await go through this QPointer rather than `this`.
    QPointer<ApiProvider> self(this);
    std::function<QCoro::Task<bool>()> action = [self]() -> QCoro::Task<bool> {
        // This lambda is no coroutine, it only hands on a task. The inner one captures nothing, so
        // its frame does not depend on a lambda object that is already gone.
        if (!self) return []() -> QCoro::Task<bool> { co_return true; }();
        return self->runMembershipRefresh();
    };
    std::function<void(bool)> busy = [self](bool flag) {
        if (!self) return;
        self->membershipLoading_ = flag;
        emit self->changed();
    };
    const CallResult<bool> result =
        co_await runWithBusyFlag<bool>(std::move(action), nullptr, std::move(busy));
    if (!self) co_return;
    // An answer with an error code does not come here, as runMembershipRefresh returns true for
    // it; a failed run, such as one that threw, falls back to the cached membership.
    if (!result.success) {
        applyCachedMembership();
        emit changed();
    }
}

QCoro::Task<bool> ApiProvider::runMembershipRefresh() {
    QPointer<ApiProvider> self(this);
    // Signed out there is nothing to ask for, and the membership is left as it is.
    if (!service_->sessionToken()) co_return true;
    const base::Json answer = co_await getMember(*service_);
    if (!self) co_return true;
    // A missing code counts as 500 and missing data as null, so an incomplete answer falls past
    // the success branch.
    const std::int64_t code = answer.value("code", std::int64_t{500});
    const base::Json data = answer.contains("data") ? answer["data"] : base::Json(nullptr);
    if (code == 0 && !data.is_null()) {
        // Data without a usable status is taken as an answer that there is no membership, so
        // memory and cache are both emptied.
        auto status = data.is_object() ? data.find("status") : data.end();
        if (!data.is_object() || status == data.end() || status->is_null()) {
            membership_.dropMembership();
            if (membershipCache_) (void)membershipCache_->clearMembershipCache();
        } else {
            applyMemberData(data);
        }
        emit changed();
        co_return true;
    }
    if (isTransientFailureCode(code)) {
        // Says nothing about the membership: a paying user who is offline keeps it.
        base::logInfo(kProviderMembershipTag,
                      "membership kept after a failed refresh (" + std::to_string(code) + ")");
        co_return true;
    }
    // Clearing the cache as well keeps applyCachedMembership from bringing back a membership the
    // backend has refused.
    membership_.dropMembership();
    markUserRecord(MemberMark{false, ""});
    if (membershipCache_) (void)membershipCache_->clearMembershipCache();
    emit changed();
    co_return true;
}

// `membership_` works out the change, and the provider carries out what lies outside it: marking
// the user record and telling the tunnel configuration.
void ApiProvider::applyMemberData(const base::Json& data) {
    const MemberDataOutcome out = membership_.applyMemberData(data, membershipCache_.data());
    if (out.mark) markUserRecord(*out.mark);
    if (out.wentOverQuota) usageWentOverQuota();
}

void ApiProvider::applyCachedMembership() {
    if (auto mark = membership_.applyCachedMembership(membershipCache_.data())) markUserRecord(*mark);
}

void ApiProvider::usageWentOverQuota() {
    if (config_) config_->usageWentOverQuota();
}

// ---- node choice ----

void ApiProvider::restoreNodeChoice() {
    // Without a cache there is no stored choice to restore, and no change is notified.
    if (!membershipCache_) return;
    membership_.restoreNodeChoice(membershipCache_.data());
    emit changed();
}

void ApiProvider::selectNode(const QString& choice) {
    membership_.selectNode(choice.toStdString(), membershipCache_.data());
    emit changed();
}

void ApiProvider::setNodeLabel(const QString& label) {
    membership_.setNodeLabel(label.toStdString());
    emit changed();
}

// ---- servers ----

QCoro::Task<bool> ApiProvider::loadServers(bool force) {
    // Unforced, a cached list is shown first and a guarded load follows; forced, the fetch runs
    // directly, without the busy wrapper, and what it throws reaches the caller.
    QPointer<ApiProvider> self(this);
    if (!force && membershipCache_) {
        const std::optional<base::Json>& cached = membershipCache_->serverList();
        if (cached && cached->is_array() && !cached->empty()) {
            // The picker shows the cached list at once; the load below runs as well.
            servers_ = *cached;
            emit changed();
            requestPublicDataRefresh();
        }
    }
    if (force) {
        const std::optional<base::Json> list = co_await app::fetchServerMaps(*service_);
        if (!self || !list) co_return false;
        // An empty list still answers true but leaves the shown and the stored servers alone.
        if (!list->empty()) {
            servers_ = *list;
            if (membershipCache_) (void)membershipCache_->setServerList(*list);
            emit changed();
        }
        co_return true;
    }
    std::function<QCoro::Task<bool>()> action = [self]() -> QCoro::Task<bool> {
        if (!self) return []() -> QCoro::Task<bool> { co_return false; }();
        return self->loadServersGuarded();
    };
    // The flag is not kept; the call only notifies.
    std::function<void(bool)> busy = [self](bool) {
        if (self) emit self->changed();
    };
    const CallResult<bool> result =
        co_await runWithBusyFlag<bool>(std::move(action), nullptr, std::move(busy));
    if (!self) co_return false;
    // With servers already on show, from the cache or an earlier load, the failure is told only by
    // the false result.
    if (!result.success && servers_.empty()) lastError_ = kServersFailedText;
    emit changed();
    co_return result.success;
}

// Runs inside runWithBusyFlag, which turns the exception for a refused answer into an unsuccessful
// CallResult for loadServers.
QCoro::Task<bool> ApiProvider::loadServersGuarded() {
    QPointer<ApiProvider> self(this);
    const std::optional<base::Json> list = co_await app::fetchServerMaps(*service_);
    if (!self) co_return false;
    // A refused answer is a failed load, not an empty list.
    if (!list) throw AppException(kServersFailedText);
    if (!list->empty()) {
        servers_ = *list;
        if (membershipCache_) (void)membershipCache_->setServerList(*list);
    }
    co_return true;
}

QCoro::Task<base::Json> ApiProvider::fetchServerMaps() {
    std::optional<base::Json> list = co_await app::fetchServerMaps(*service_);
    // A refusal becomes an empty array, so the caller cannot tell it from an empty list;
    // `servers_` and the cache stay untouched.
    co_return list ? std::move(*list) : base::Json::array();
}

}  // namespace app
