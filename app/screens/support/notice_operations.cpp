#include "app/screens/support/notice_operations.h"

#include <functional>
#include <set>

#include "app/api/endpoints/support_endpoints.h"
#include "app/api/provider/api_provider.h"
#include "app/api/provider/provider_items.h"
#include "app/api/service/answer_rules.h"
#include "app/api/service/api_service.h"
#include "app/screens/support/support_data.h"

namespace app {

namespace {

using NoticeCall = std::function<QCoro::Task<ApiResponse<base::Json>>(RootClient&)>;

QCoro::Task<base::Json> noticeOperation(ApiService* service, std::string failurePrefix, NoticeCall call) {
    QPointer<ApiService> self(service);
    try {
        co_await service->ensureSessionLoaded();
        if (!self) throw StateError("ApiService disposed");
        service->applySessionToken();
        const ApiResponse<base::Json> response = co_await call(RootClient::instance());
        co_return answerMap(response.code, response.message,
                            response.data ? *response.data : base::Json(nullptr));
    } catch (const std::exception& error) {
        co_return answerMap(500, failurePrefix + errorTextForm(error));
    }
}

bool codeIsZero(const base::Json& answer) {
    return answer.is_object() && answer.value("code", std::int64_t(-1)) == 0;
}

std::int64_t wholePart(const base::Json& number) { return static_cast<std::int64_t>(number.get<double>()); }

}  // namespace

QCoro::Task<base::Json> getNotices(ApiService& service) {
    NoticeCall call = [](RootClient& client) { return NoticeApi(client).fetchNotices(); };
    return noticeOperation(&service, "Failed to get notices: ", std::move(call));
}

QCoro::Task<base::Json> getUnreadNoticeCount(ApiService& service) {
    NoticeCall call = [](RootClient& client) { return NoticeApi(client).fetchUnreadNoticeCount(); };
    return noticeOperation(&service, "Failed to get unread notice count: ", std::move(call));
}

QCoro::Task<base::Json> setNoticeRead(ApiService& service, std::string noticeId) {
    NoticeCall call = [id = std::move(noticeId)](RootClient& client) {
        return NoticeApi(client).postNoticeRead(id);
    };
    return noticeOperation(&service, "Failed to mark notice as read: ", std::move(call));
}

QCoro::Task<base::Json> setAllNoticesRead(ApiService& service) {
    NoticeCall call = [](RootClient& client) { return NoticeApi(client).postAllNoticesRead(); };
    return noticeOperation(&service, "Failed to mark all notices as read: ", std::move(call));
}

QCoro::Task<bool> loadNotices(SupportData& support) {
    QPointer<SupportData> owner(&support);
    QPointer<ApiProvider> api(support.api());
    if (!api || !owner) co_return false;
    if (!api->hasSession()) {
        owner->notices().notices.clear();
        owner->notices().unreadNoticeCount = 0;
        api->notifyListeners();
        co_return false;
    }
    if (owner->notices().noticesLoading) co_return false;
    owner->notices().noticesLoading = true;
    api->notifyListeners();
    // A notice marked read while the list is on its way may come back unread in
    // it (the backend answered first): the mark stands, as a read stays read.
    std::set<std::string> readBefore;
    for (const Notice& n : owner->notices().notices)
        if (n.isRead) readBefore.insert(n.id);
    bool loaded = false;
    try {
        const base::Json answer = co_await getNotices(api->apiService());
        if (!api || !owner) co_return false;
        const base::Json data = answer.value("data", base::Json(nullptr));
        if (codeIsZero(answer) && data.is_object() && data.contains("notices") &&
            data["notices"].is_array()) {
            std::vector<Notice> kept;
            for (const auto& item : data["notices"]) {
                if (!item.is_object()) continue;
                Notice notice = noticeFromMap(item);
                if (isCompleteNotice(notice)) kept.push_back(std::move(notice));
            }
            std::int64_t unread = 0;
            const auto count = data.find("unread_count");
            if (count != data.end() && count->is_number()) {
                unread = wholePart(*count);
            } else {
                for (const Notice& n : kept) unread += isUnreadNotice(n) ? 1 : 0;
            }
            std::set<std::string> markedMeanwhile;
            for (const Notice& n : owner->notices().notices)
                if (n.isRead && !readBefore.contains(n.id)) markedMeanwhile.insert(n.id);
            for (Notice& n : kept) {
                if (!isUnreadNotice(n) || !markedMeanwhile.contains(n.id)) continue;
                n = asReadNotice(n);
                if (unread > 0) --unread;
            }
            owner->notices().notices = std::move(kept);
            owner->notices().unreadNoticeCount = unread;
            loaded = true;
        }
    } catch (const std::exception&) {
        loaded = false;
    }
    if (!api || !owner) co_return false;
    owner->notices().noticesLoading = false;
    api->notifyListeners();
    co_return loaded;
}

QCoro::Task<bool> loadUnreadNoticeCount(SupportData& support) {
    QPointer<SupportData> owner(&support);
    QPointer<ApiProvider> api(support.api());
    if (!api || !owner) co_return false;
    if (!api->hasSession()) {
        if (owner->notices().unreadNoticeCount != 0) {
            owner->notices().unreadNoticeCount = 0;
            api->notifyListeners();
        }
        co_return false;
    }
    const base::Json answer = co_await getUnreadNoticeCount(api->apiService());
    if (!api || !owner || !codeIsZero(answer)) co_return false;
    const base::Json data = answer.value("data", base::Json(nullptr));
    if (!data.is_object() || !data.contains("unread_count") || !data["unread_count"].is_number())
        co_return false;
    owner->notices().unreadNoticeCount = wholePart(data["unread_count"]);
    api->notifyListeners();
    co_return true;
}

QCoro::Task<bool> markNoticeRead(SupportData& support, std::string noticeId) {
    QPointer<SupportData> owner(&support);
    QPointer<ApiProvider> api(support.api());
    if (!api || !owner) co_return false;
    const auto& listed = owner->notices().notices;
    const auto it =
        std::find_if(listed.begin(), listed.end(), [&](const Notice& n) { return n.id == noticeId; });
    if (it == listed.end()) co_return false;
    if (it->isRead) co_return true;
    const base::Json answer = co_await setNoticeRead(api->apiService(), noticeId);
    if (!api || !owner) co_return false;
    const bool ok = codeIsZero(answer);
    if (ok) {
        // The list may have been reloaded meanwhile: the mark goes to the notice with that id.
        for (Notice& n : owner->notices().notices)
            if (n.id == noticeId) n = asReadNotice(n);
        if (owner->notices().unreadNoticeCount > 0) --owner->notices().unreadNoticeCount;
    }
    api->notifyListeners();
    co_return ok;
}

QCoro::Task<bool> markAllNoticesRead(SupportData& support) {
    QPointer<SupportData> owner(&support);
    QPointer<ApiProvider> api(support.api());
    if (!api || !owner) co_return false;
    if (owner->notices().unreadNoticeCount == 0) co_return true;
    const base::Json answer = co_await setAllNoticesRead(api->apiService());
    if (!api || !owner) co_return false;
    const bool ok = codeIsZero(answer);
    if (ok) {
        for (Notice& n : owner->notices().notices) n = asReadNotice(n);
        owner->notices().unreadNoticeCount = 0;
    }
    api->notifyListeners();
    co_return ok;
}

}  // namespace app
