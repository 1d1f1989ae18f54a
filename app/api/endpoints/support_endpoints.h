/*
 * Splits the support calls by subject into three classes over a borrowed RootClient. Notices come
 * back as plain JSON objects, tickets and ratings as models. Notice ids are texts that can be
 * refused before sending, while ticket ids are integers and have no such case.
 */
#pragma once
// Notices, support tickets and the app rating.
#include <cstdint>
#include <string>
#include <vector>

#include "app/api/endpoints/endpoint_support.h"
#include "app/api/models/support_models.h"

namespace app {

class NoticeApi {
public:
    explicit NoticeApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<base::Json>> fetchNotices();
    QCoro::Task<ApiResponse<base::Json>> fetchUnreadNoticeCount();
    // An empty id, "." or ".." is refused unsent.
    QCoro::Task<ApiResponse<base::Json>> postNoticeRead(std::string id);
    QCoro::Task<ApiResponse<base::Json>> postAllNoticesRead();

private:
    RootClient& rootClient_;
};

class TicketApi {
public:
    explicit TicketApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<std::vector<SupportTicket>>> fetchTicketList();
    QCoro::Task<ApiResponse<SupportTicket>> createTicket(std::string subject, std::string content);
    // Adds to an existing ticket; the result is a ticket again, not the reply.
    QCoro::Task<ApiResponse<SupportTicket>> putTicketReply(std::int64_t id, std::string response);

private:
    RootClient& rootClient_;
};

class ReviewApi {
public:
    explicit ReviewApi(RootClient& rootClient = RootClient::instance()) : rootClient_(rootClient) {}

    QCoro::Task<ApiResponse<AppRating>> fetchRating();
    // Answers with a rating of the same type that fetchRating returns.
    QCoro::Task<ApiResponse<AppRating>> postRating(std::int64_t stars);

private:
    RootClient& rootClient_;
};

}  // namespace app
