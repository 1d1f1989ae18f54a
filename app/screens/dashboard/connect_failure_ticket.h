#pragma once
// The support ticket sent for a connect that failed for good, and the one
// backend call it needs (POST /ticket).
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/platform_info.h"
#include "base/json.h"

namespace app {

inline constexpr const char* kConnectFailureSubject = "Cannot connect to the service";

// The body: the user's e-mail, the local time, the device line from the
// device map's "name" and "system", and the closing sentence.
std::string connectFailureTicketBody(const std::optional<DeviceInfo>& device,
                                     const std::optional<std::string>& email,
                                     const std::string& localTimestamp);

// Now in local time as ISO 8601 text without a zone suffix.
std::string localTimestampNow();

using SubmitTicket = std::function<QCoro::Task<base::Json>(std::string subject, std::string content)>;

// True when the submit returned a ticket; any error answers false.
QCoro::Task<bool> createConnectFailureTicket(std::optional<DeviceInfo> device, SubmitTicket submit,
                                             std::optional<std::string> email);

}  // namespace app
