#include "app/screens/dashboard/connect_failure_ticket.h"

#include "app/api/endpoints/support_endpoints.h"
#include "base/timers.h"

#include <QDateTime>

#include <stdexcept>

namespace app {

namespace {
std::string valueOr(const DeviceInfo& device, const char* key, const char* fallback) {
    auto it = device.find(key);
    return it == device.end() ? std::string(fallback) : it->second;
}
}  // namespace

std::string connectFailureTicketBody(const std::optional<DeviceInfo>& device, const std::optional<std::string>& email,
                                     const std::string& localTimestamp) {
    std::string body = "User Email: " + email.value_or("Not logged in");
    body += "\nTimestamp: " + localTimestamp;
    body += "\nDevice: ";
    // The device map carries "system", not "os_version".
    body += device ? valueOr(*device, "name", "Unknown") + ", " + valueOr(*device, "system", "Unknown OS")
                   : std::string("Device information unavailable");
    body += "\n\nThis ticket was automatically created when the service failed to start after user clicked Connect.\n";
    return body;
}

std::string localTimestampNow() {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(base::Timers::instance().wallMs(), Qt::LocalTime);
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

QCoro::Task<bool> createConnectFailureTicket(std::optional<DeviceInfo> device, SubmitTicket submit,
                                             std::optional<std::string> email) {
    bool created = false;
    try {
        const std::string body = connectFailureTicketBody(device, email, localTimestampNow());
        const base::Json ticket = co_await submit(kConnectFailureSubject, body);
        created = ticket.is_object() && !ticket.empty();
    } catch (...) {
        created = false;
    }
    co_return created;
}

QCoro::Task<base::Json> submitSupportTicket(std::string subject, std::string content) {
    const ApiResponse<SupportTicket> answer = co_await TicketApi().postTicket(std::move(subject), std::move(content));
    if (answer.code != 0 || !answer.data)
        throw std::runtime_error(answer.message.empty() ? std::string("Support request failed") : answer.message);
    co_return answer.data->toJson();
}

}  // namespace app
