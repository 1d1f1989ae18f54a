#pragma once
// The notices' operations: over ApiService the four calls, each answering
// {code, message, data} as the backend gave them and never failing; over
// support's data the list, the unread count and the read marks, each answering
// whether it succeeded and notifying the provider's listeners.
#include <QCoro/QCoroTask>
#include <string>

#include "base/json.h"

namespace app {

class ApiService;
class SupportData;

QCoro::Task<base::Json> getNotices(ApiService& service);
QCoro::Task<base::Json> getUnreadNoticeCount(ApiService& service);
QCoro::Task<base::Json> setNoticeRead(ApiService& service, std::string noticeId);
QCoro::Task<base::Json> setAllNoticesRead(ApiService& service);

// Single-flight: while a load waits, another answers false at once. Signed out,
// the list and the count are emptied.
QCoro::Task<bool> loadNotices(SupportData& support);
QCoro::Task<bool> loadUnreadNoticeCount(SupportData& support);
// A listed notice: true at once when it is already read.
QCoro::Task<bool> markNoticeRead(SupportData& support, std::string noticeId);
// True at once when the count is 0.
QCoro::Task<bool> markAllNoticesRead(SupportData& support);

}  // namespace app
