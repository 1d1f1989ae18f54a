// The answer envelope {code, message, data} as the request pipeline reads it:
// the body is read as JSON and handed to RootClient as a start-up route's shared
// answer, through that route's record reader (the first byte picks the route).
// An envelope whose code, message and data read is answered with exactly those;
// one that does not is never answered, the pipeline goes on to send the request
// (which the harness stops before it leaves).
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <any>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/api/models/account_models.h"
#include "app/api/models/catalog_models.h"
#include "app/api/models/membership.h"
#include "app/api/root_client.h"
#include "app/foundation/errors.h"
#include "base/json.h"

namespace {

// Thrown by the request interceptor: a request the shared answer did not serve.
struct NotSent {};

struct Route {
    const char* method;
    const char* path;
    // The route's reader, the data written back in a comparable form.
    std::function<base::Json(const base::Json&)> read;
    // False where a missing time reads as now: two reads then differ in it.
    bool sameData = true;
};

const Route kRoutes[] = {
    {"GET", "/member",
     [](const base::Json& d) { return app::membershipToJson(app::Membership::fromJson(d)); }},
    {"POST", "/user", [](const base::Json& d) { return app::User::fromJson(d).toJson(); }, false},
    {"POST", "/public/product",
     [](const base::Json& d) {
         base::Json out = base::Json::array();
         for (const auto& p : app::ProductList::fromJson(d).products) out.push_back(p.toJson());
         return out;
     },
     false},
    {"GET", "/public/server", [](const base::Json& d) { return d; }},
};

// What the envelope should answer: none when a part of it does not read.
struct Expected {
    std::int64_t code = 0;
    std::string message;
    std::optional<base::Json> data;
};

std::optional<Expected> expect(const base::Json& map, const Route& route) {
    Expected e;
    if (auto it = map.find("code"); it != map.end() && !it->is_null()) {
        if (!it->is_number_integer()) return std::nullopt;
        e.code = it->get<std::int64_t>();
    }
    if (auto it = map.find("message"); it != map.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        e.message = it->get<std::string>();
    }
    if (auto it = map.find("data"); it != map.end() && !it->is_null()) {
        try {
            e.data = route.read(*it);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return e;
}

// The answer, or none when the request went on towards the network.
QCoro::Task<std::optional<app::ApiResponse<base::Json>>> send(const Route& route) {
    try {
        co_return co_await app::RootClient::instance().sendRequest<base::Json>(route.path, route.read,
                                                                               route.method);
    } catch (const NotSent&) {
    } catch (const app::AppError&) {  // no base URL: refused before the interceptor
    }
    co_return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Never destroyed: the timers' statics go before a static application would.
    static QCoreApplication* application = new QCoreApplication(*argc, *argv);
    (void)application;
    app::RootClient::instance().requestInterceptors().push_back(
        [](const std::string&, const std::string&, const base::Json&, const base::Json&) -> base::Json {
            throw NotSent{};
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Route& route = kRoutes[data[0] % std::size(kRoutes)];
    const auto parsed = base::parseJson(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    // What does not read as a JSON map fails before the envelope is looked at.
    if (!parsed || !parsed->is_object()) return 0;
    const std::optional<Expected> expected = expect(*parsed, route);

    app::RootClient& client = app::RootClient::instance();
    const std::string key = std::string(route.method) + " " + route.path;
    client.storeSharedAnswer(key, client.completedSharedRequest(key, std::nullopt, *parsed));
    const std::optional<app::ApiResponse<base::Json>> answer = QCoro::waitFor(send(route));
    if (answer.has_value() != expected.has_value()) std::abort();
    if (answer && (answer->code != expected->code || answer->message != expected->message ||
                   answer->data.has_value() != expected->data.has_value() ||
                   (route.sameData && answer->data != expected->data)))
        std::abort();
    return 0;
}
