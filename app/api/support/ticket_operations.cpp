/*
 * Lists, creates and answers support tickets in two layers. The lower functions each hand
 * ApiService::runOperation a TicketApi request and a converter to JSON, and pass on the answer map
 * it gives back. The upper ones await those and turn the map into what a screen can use: a list or
 * none, a ticket or an exception, a success flag with an error text. Time-outs and errors of the
 * list load and of a reply are also left on the ApiProvider, whose listeners are then notified.
 */
#include "app/api/support/ticket_operations.h"

#include "app/api/endpoints/support_endpoints.h"
#include "app/api/guarded.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"

namespace app {

namespace {

// An answer that is no object or carries no code counts as refused, because the default -1 differs
// from the success code 0.
bool answeredOk(const base::Json& answer) {
    return answer.is_object() && answer.value("code", std::int64_t(-1)) == 0;
}

ServiceOperation ticketOperation(OperationTexts texts) {
    ServiceOperation op;
    op.texts = std::move(texts);
    return op;
}

// An absent ticket becomes JSON null, so a caller can tell that none came back.
base::Json ticketOrNull(const std::optional<SupportTicket>& ticket) {
    return ticket ? ticket->toJson() : base::Json(nullptr);
}

}  // namespace

QCoro::Task<base::Json> getSupportTickets(ApiService& service) {
    ApiService::Call<std::vector<SupportTicket>> call = [](RootClient& client) {
        return TicketApi(client).fetchTicketList();
    };
    ApiService::OnSuccess<std::vector<SupportTicket>> onSuccess =
        [](const std::optional<std::vector<SupportTicket>>& list) {
            base::Json out = base::Json::array();
            if (list)
                for (const SupportTicket& ticket : *list) out.push_back(ticket.toJson());
            return out;
        };
    ServiceOperation op = ticketOperation(
        {"get support tickets", "Support tickets retrieved", "Failed to get support tickets"});
    base::Json answer = co_await service.runOperation(std::move(op), std::move(call), std::move(onSuccess));
    co_return answer;
}

QCoro::Task<base::Json> createSupportTicket(ApiService& service, std::string subject, std::string content) {
    // The callable owns both texts and only reads them, so they stay valid while the operation
    // holds it.
    ApiService::Call<SupportTicket> call = [subject = std::move(subject),
                                            content = std::move(content)](RootClient& client) {
        return TicketApi(client).createTicket(subject, content);
    };
    ApiService::OnSuccess<SupportTicket> onSuccess = &ticketOrNull;
    ServiceOperation op = ticketOperation({"submit support ticket", "Support ticket submitted successfully",
                                           "Failed to submit support ticket"});
    base::Json answer = co_await service.runOperation(std::move(op), std::move(call), std::move(onSuccess));
    co_return answer;
}

QCoro::Task<base::Json> replySupportTicket(ApiService& service, std::int64_t ticketId, std::string text) {
    ApiService::Call<SupportTicket> call = [ticketId, text = std::move(text)](RootClient& client) {
        return TicketApi(client).putTicketReply(ticketId, text);
    };
    ApiService::OnSuccess<SupportTicket> onSuccess = &ticketOrNull;
    ServiceOperation op =
        ticketOperation({"reply to ticket", "Reply sent successfully", "Failed to reply to ticket"});
    base::Json answer = co_await service.runOperation(std::move(op), std::move(call), std::move(onSuccess));
    co_return answer;
}

QCoro::Task<SupportTicketsLoad> loadSupportTickets(ApiProvider& api) {
    // The provider can be destroyed during the await, so afterwards it is reached only through
    // this guarded pointer.
    QPointer<ApiProvider> self(&api);
    ApiService* service = &api.apiService();
    std::function<QCoro::Task<base::Json>()> action = [service] { return getSupportTickets(*service); };
    const CallResult<base::Json> result = co_await runGuarded<base::Json>(std::move(action), nullptr);
    SupportTicketsLoad load;
    if (!result.success) {
        load.failure = result.error;
        if (self) {
            self->setLastError(result.error);
            self->notifyListeners();
        }
        co_return load;
    }
    const base::Json& answer = *result.value;
    // An error code leaves both fields empty: {"code": 1} gives neither tickets nor a failure
    // text, and nothing is put on the provider here.
    if (!answeredOk(answer)) co_return load;
    const auto data = answer.find("data");
    // Set before the data is looked at, so code 0 without a usable array means an empty list and
    // not a failed load. Entries that are no objects are dropped: [{"id": 1}, 7] keeps one ticket.
    load.tickets = base::Json::array();
    if (data != answer.end() && data->is_array())
        for (const auto& ticket : *data)
            if (ticket.is_object()) load.tickets->push_back(ticket);
    co_return load;
}

QCoro::Task<base::Json> submitSupportTicket(ApiService& service, std::string subject, std::string content) {
    const base::Json answer = co_await createSupportTicket(service, std::move(subject), std::move(content));
    if (answeredOk(answer)) co_return answer.value("data", base::Json(nullptr));
    const std::string message = answerMessage(answer);
    throw AppException(message.empty() ? std::string("Support request failed") : message);
}

// No coroutine itself: the service is taken from the provider at once, and the returned task does
// not refer to the provider.
QCoro::Task<base::Json> submitSupportTicket(ApiProvider& api, std::string subject, std::string content) {
    return submitSupportTicket(api.apiService(), std::move(subject), std::move(content));
}

namespace {
QCoro::Task<base::Json> replyResult(ApiService* service, std::int64_t id, std::string text) {
    const base::Json answer = co_await replySupportTicket(*service, id, std::move(text));
    if (answeredOk(answer)) co_return base::Json{{"success", true}};
    const std::string message = answerMessage(answer);
    co_return base::Json{{"success", false}, {"error", message.empty() ? "Unknown error" : message}};
}
}  // namespace

QCoro::Task<base::Json> replyToTicket(ApiProvider& api, std::int64_t ticketId, std::string text) {
    QPointer<ApiProvider> self(&api);
    // A shared task can be awaited twice: first under the limit of 30 s and, when that runs out,
    // again for the same request.
    base::Shared<base::Json> reply(replyResult(&api.apiService(), ticketId, std::move(text)));
    std::optional<base::Json> result;
    // Preset for the time-out. It also stays when the late answer is a refusal, since only a late
    // success fills the result; an exception replaces it.
    std::string error = kTimedOutText;
    try {
        auto timed = co_await base::withTimeout(reply, base::Millis(30000));
        if (!timed.timedOut) {
            // An answer in time is taken as it is. A refusal therefore goes back to the caller
            // with its own text and does not become the provider's error.
            result = std::move(*timed.value);
        } else {
            // The reply is sent once and ends within its own time limit: the answer
            // waits for it, so that no second reply goes out while it is on the
            // wire, and a reply that got through late is not reported as lost.
            base::Json late = co_await reply;
            if (late.is_object() && late.value("success", false)) result = std::move(late);
        }
    } catch (const std::exception& e) {
        error = describeError(e);
        result.reset();
    }
    if (!result) {
        if (self) {
            self->setLastError(error);
            self->notifyListeners();
        }
        co_return base::Json{{"success", false}, {"error", error}};
    }
    if (!result->is_object()) co_return base::Json{{"success", false}};
    co_return *result;
}

}  // namespace app
