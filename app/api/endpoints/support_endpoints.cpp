/*
 * Sends the calls for notices, support tickets and the app rating. Notice answers are handed on as
 * JSON objects for the caller to read, while tickets and ratings are decoded into models. Reads
 * and read marks are repeatable; calls that add a ticket, a reply or a rating use kOnce.
 */
#include "app/api/endpoints/support_endpoints.h"

#include "app/api/endpoints/path_segment.h"
#include "app/api/models/request_bodies.h"

namespace app {

QCoro::Task<ApiResponse<base::Json>> NoticeApi::fetchNotices() {
    return rootClient_.sendRequest<base::Json>("/notices", &objectUnchanged, "GET",
                                               routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<base::Json>> NoticeApi::fetchUnreadNoticeCount() {
    // The count is not extracted here: the caller gets the whole object, and data that is a bare
    // number fails in objectUnchanged.
    return rootClient_.sendRequest<base::Json>("/notices/unread-count", &objectUnchanged, "GET",
                                               routeOptions(kSignedIn, kRepeatable));
}

// Marking as read twice leaves it read: repeatable.
// NOLINTNEXTLINE(performance-unnecessary-value-param): a task takes its arguments by value
QCoro::Task<ApiResponse<base::Json>> NoticeApi::postNoticeRead(std::string id) {
    // The id sits in the middle of the path, so a raw "/" would shift "/read" to another place:
    // "7/8" becomes "/notices/7%2F8/read".
    const auto segment = pathSegment(id);
    if (!segment) return refusedPath<base::Json>();
    return rootClient_.sendRequest<base::Json>("/notices/" + *segment + "/read", &objectUnchanged, "POST",
                                               routeOptions(kSignedIn, kRepeatable, base::Json::object()));
}

QCoro::Task<ApiResponse<base::Json>> NoticeApi::postAllNoticesRead() {
    return rootClient_.sendRequest<base::Json>("/notices/read-all", &objectUnchanged, "POST",
                                               routeOptions(kSignedIn, kRepeatable, base::Json::object()));
}

QCoro::Task<ApiResponse<std::vector<SupportTicket>>> TicketApi::fetchTicketList() {
    // A ticket that cannot be read is left out and the others still arrive, so the list may be
    // shorter than what the backend sent.
    return rootClient_.sendRequest<std::vector<SupportTicket>>(
        "/ticket", listAnswerParser("tickets", &SupportTicket::fromJson), "GET",
        routeOptions(kSignedIn, kRepeatable));
}

// A ticket, a reply and a rating sent twice would appear twice: sent once.

QCoro::Task<ApiResponse<SupportTicket>> TicketApi::createTicket(std::string subject, std::string content) {
    NewTicketRequest body{std::move(subject), std::move(content)};
    return rootClient_.sendRequest<SupportTicket>("/ticket", &SupportTicket::fromJson, "POST",
                                                  routeOptions(kSignedIn, kOnce, body.toJson()));
}

QCoro::Task<ApiResponse<SupportTicket>> TicketApi::putTicketReply(std::int64_t id, std::string response) {
    // The ticket is chosen by the number in the path and the body holds the reply text alone. The
    // answer is decoded as a ticket, not as a single reply.
    return rootClient_.sendRequest<SupportTicket>(
        "/ticket/" + std::to_string(id), &SupportTicket::fromJson, "PUT",
        routeOptions(kSignedIn, kOnce, TicketReply{std::move(response)}.toJson()));
}

QCoro::Task<ApiResponse<AppRating>> ReviewApi::fetchRating() {
    return rootClient_.sendRequest<AppRating>("/review", &AppRating::fromJson, "GET",
                                              routeOptions(kSignedIn, kRepeatable));
}

QCoro::Task<ApiResponse<AppRating>> ReviewApi::postRating(std::int64_t stars) {
    // The stars go out as given; no range is checked here.
    return rootClient_.sendRequest<AppRating>("/review", &AppRating::fromJson, "POST",
                                              routeOptions(kSignedIn, kOnce, RatingRequest{stars}.toJson()));
}

}  // namespace app
