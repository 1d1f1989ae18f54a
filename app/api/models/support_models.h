#pragma once
// Notices, support tickets, the legal documents and the app rating.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/api/models/model_time.h"
#include "base/json.h"

namespace app {

struct Notice {
    std::string id;
    std::string title;
    std::string content;
    std::string status = "published";
    DateTime createdAt;  // the epoch when absent or unreadable
    std::optional<DateTime> updatedAt;
    bool isRead = false;  // only the JSON true counts

    static Notice fromJson(const base::Json& json);
};

Notice copyNoticeAsRead(const Notice& notice);

// One message of a ticket's conversation.
struct TicketResponse {
    std::string from = "user";     // any other value is the support staff
    std::optional<DateTime> time;  // none when absent or unreadable; written as null
    std::string txt;

    static TicketResponse fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct SupportTicket {
    std::int64_t id = 0;
    std::string userId;
    std::string subject;
    std::string content;
    std::string status = "open";
    // None when the backend sent something that is no conversation at all
    // (such as ""); written back as an empty array. An item that cannot be read
    // is left out, the rest of the conversation stays.
    std::optional<std::vector<TicketResponse>> responses = std::vector<TicketResponse>{};
    DateTime createdAt;
    DateTime updatedAt;

    static SupportTicket fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct LegalDocument {
    std::optional<base::Json> id;  // any JSON value, kept as it came
    std::string hash;
    std::string userAgreement;
    std::string privacyPolicy;
    DateTime createdAt;
    DateTime updatedAt;

    static LegalDocument fromJson(const base::Json& json);
    base::Json toJson() const;
};

struct AppRating {
    std::optional<std::int64_t> stars;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;

    static AppRating fromJson(const base::Json& json);
    base::Json toJson() const;
};

}  // namespace app
