#pragma once
// The API route table: "METHOD /pattern" with {name} segments, and the call a
// handler sees.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devbackend/answer.h"

namespace devbackend {

class State;
struct User;

struct Call {
    std::string method;
    std::string path;        // without the "/v1" prefix, segments decoded
    std::string hostHeader;  // as sent, with the port when there was one
    std::string host;        // without the port
    const Headers* headers = nullptr;
    Json json = Json::object();  // the body, an object ({} without a body)
    std::map<std::string, std::string> params;
    State* state = nullptr;
    int port = 0;  // the port the server listens on
    // The answer another route would give to the same caller (the bootstrap's sections):
    // nothing when that route is scripted to drop or hang.
    std::function<std::optional<Reply>(const std::string& method, const std::string& path)> section;

    std::string header(std::string_view name) const;
    std::string bearer() const;               // the token of "Authorization: Bearer ...", or ""
    User* user() const;                       // the signed-in user, or nullptr
    std::string text(const char* key) const;  // a text field of the body, "" when absent or not text
};

using Handler = std::function<Reply(Call&)>;

class Router {
public:
    void add(std::string method, const std::string& pattern, Handler handler);

    struct Match {
        std::string key;  // "GET /order/{id}"
        const Handler* handler;
        std::map<std::string, std::string> params;
    };
    std::optional<Match> match(std::string_view method, const std::vector<std::string>& segments) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        std::string key;
        Handler handler;
    };
    std::vector<Route> routes_;
};

std::vector<std::string> pathSegments(std::string_view path);  // decoded
std::string percentDecode(std::string_view text);

// A route handler that needs a signed-in user.
Reply unauthorized();

void addAccountRoutes(Router& router);
void addMemberRoutes(Router& router);
void addShopRoutes(Router& router);
void addPaymentRoutes(Router& router);
void addRewardRoutes(Router& router);
void addSupportRoutes(Router& router);

}  // namespace devbackend
