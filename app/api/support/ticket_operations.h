#pragma once
// The support tickets' operations in their two layers: over ApiService, each
// answers a map {code, message, data} and never fails; over ApiProvider, what
// the screens call. Tickets travel as the JSON form of SupportTicket.
#include <QCoro/QCoroTask>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace app {

class ApiProvider;
class ApiService;

// GET /ticket: data is the list of ticket JSON forms in the backend's order.
QCoro::Task<base::Json> getSupportTickets(ApiService& service);
// POST /ticket {subject, content}: data is the created ticket or none.
QCoro::Task<base::Json> createSupportTicket(ApiService& service, std::string subject, std::string content);
// PUT /ticket/{id} {response}: data is the updated ticket or none.
QCoro::Task<base::Json> replySupportTicket(ApiService& service, std::int64_t ticketId, std::string text);

// The user's tickets, or none when the load failed, so that a caller keeps what
// it shows and caches instead of taking an empty list for the answer.
struct SupportTicketsLoad {
    std::optional<base::Json> tickets;
    // The guard's text when the call itself failed (time-out, error); it is also
    // left as the provider's error text. None for an answer with an error code.
    std::optional<std::string> failure;
};
QCoro::Task<SupportTicketsLoad> loadSupportTickets(ApiProvider& api);

// The created ticket, or null when the backend answered success without one.
// A refusal throws an error whose text is the backend's message ("Support
// request failed" without one).
QCoro::Task<base::Json> submitSupportTicket(ApiService& service, std::string subject, std::string content);
QCoro::Task<base::Json> submitSupportTicket(ApiProvider& api, std::string subject, std::string content);

// {"success": true}, or {"success": false, "error": text}.
QCoro::Task<base::Json> replyToTicket(ApiProvider& api, std::int64_t ticketId, std::string text);

}  // namespace app
