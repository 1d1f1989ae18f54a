// Read-only members over the user record, the session and the endpoint.
#include "app/api/membership/membership_cache.h"
#include "app/api/models/model_reader.h"
#include "app/api/network_manager.h"
#include "app/api/provider/api_provider.h"
#include "app/api/service/api_service.h"

namespace app {

namespace {

// The value under `key`, none when the key is missing, null or there is no record.
const base::Json* valueAt(const std::optional<base::Json>& user, const char* key) {
    // The pointer leads into the record itself, so it holds only until that record is replaced;
    // callers read it at once and copy what they return.
    if (!user || !user->is_object()) return nullptr;
    auto it = user->find(key);
    return it == user->end() || it->is_null() ? nullptr : &*it;
}

// Missing and null both give none, while a value of another type raises: a null "name" lets
// displayNameOf go on to the username, a "name" of 5 throws.
std::optional<std::string> textAt(const std::optional<base::Json>& user, const char* key) {
    const base::Json* value = valueAt(user, key);
    if (!value) return std::nullopt;
    if (!value->is_string())
        throwTypeFailure(std::string("\"") + key + "\" of the user record is not a text");
    return value->get<std::string>();
}

}  // namespace

std::string ApiProvider::userUuidOf() const {
    // Only an absent or null "uuid" leads on to "id"; an empty text counts as found and is
    // returned.
    if (auto uuid = textAt(user_, "uuid")) return *uuid;
    return textAt(user_, "id").value_or("");
}

std::string ApiProvider::displayNameOf() const {
    if (auto name = textAt(user_, "name")) return *name;
    if (auto username = usernameOf()) return *username;
    // Without an '@', find gives npos and substr keeps the whole text.
    if (auto email = textAt(user_, "email")) return email->substr(0, email->find('@'));
    return "User";
}

std::optional<std::string> ApiProvider::usernameOf() const { return textAt(user_, "username"); }

bool ApiProvider::hasUsername() const {
    // Tests the type itself instead of using textAt, so a wrong-typed username answers false here
    // where usernameOf would throw.
    const base::Json* value = valueAt(user_, "username");
    return value && value->is_string() && !value->get<std::string>().empty();
}

std::optional<std::string> ApiProvider::emailOf() const {
    // The email stands in only for a user without a non-empty username.
    if (hasUsername()) return std::nullopt;
    return textAt(user_, "email");
}

std::optional<std::string> ApiProvider::registrationDateText() const {
    if (auto date = textAt(user_, "registration_date")) return date;
    return textAt(user_, "created_at");
}

bool ApiProvider::isMember() const {
    const base::Json* value = valueAt(user_, "is_membership");
    if (!value) return false;
    if (!value->is_boolean()) throwTypeFailure("\"is_membership\" of the user record is not a boolean");
    return value->get<bool>();
}

bool ApiProvider::isGuestUser() const {
    // Looks at the service's current user, not at `user_`; a status that is missing or no text
    // means not a guest.
    const base::Json* status = valueAt(service_->currentUser(), "status");
    return status && status->is_string() && status->get<std::string>() == "guest";
}

std::optional<std::string> ApiProvider::authTokenOf() const { return service_->sessionToken(); }

bool ApiProvider::hasRestoredSession() const {
    return service_->restoredAtLaunch() && service_->currentUser() && service_->sessionToken();
}

bool ApiProvider::isEndpointUnavailable() const {
    const NetworkManager& network = NetworkManager::instance();
    return network.hasFailed() || !network.baseUrl();
}

bool ApiProvider::isCachedMembershipExpired() const {
    // No cache at all counts as expired.
    return !membershipCache_ || membershipCache_->isStoredMembershipExpired();
}

}  // namespace app
