/*
 * Writes the support ticket for a failed connect and sends it through a submit function given by
 * the caller. Missing device data or e-mail becomes fixed wording, so a ticket can be sent by a
 * signed-out user as well. Exceptions from building or submitting end as false, which leaves the
 * caller one result to test.
 */
#include "app/screens/dashboard/connect_failure_ticket.h"

#include <QDateTime>

#include "base/timers.h"

namespace app {

namespace {
std::string valueOr(const DeviceInfo& device, const char* key, const char* fallback) {
    auto it = device.find(key);
    // The fallback stands for an absent key only; a key with an empty value gives empty text.
    return it == device.end() ? std::string(fallback) : it->second;
}
}  // namespace

std::string connectFailureTicketBody(const std::optional<DeviceInfo>& device,
                                     const std::optional<std::string>& email,
                                     const std::string& localTimestamp) {
    std::string body = "User Email: " + email.value_or("Not logged in");
    body += "\nTimestamp: " + localTimestamp;
    body += "\nDevice: ";
    // The device map carries "system", not "os_version".
    body += device ? valueOr(*device, "name", "Unknown") + ", " + valueOr(*device, "system", "Unknown OS")
                   : std::string("Device information unavailable");
    body +=
        "\n\nThis ticket was automatically created when the service failed to start after user clicked "
        "Connect.\n";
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
        // Not throwing is not enough: null, a list or an empty object counts as no ticket.
        created = ticket.is_object() && !ticket.empty();
    } catch (...) {
        created = false;
    }
    co_return created;
}

}  // namespace app
