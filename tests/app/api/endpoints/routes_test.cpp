// Every route of the endpoint classes against a loopback listener that accepts
// and never answers: each try is recorded by a request interceptor, and every
// try runs into its time limit in virtual time, so the number of tries shows
// whether a route may be sent again.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

#include "app/api/endpoints/account_endpoints.h"
#include "app/api/endpoints/shop_endpoints.h"
#include "app/api/endpoints/support_endpoints.h"
#include "app/api/endpoints/vpn_endpoints.h"
#include "app/api/endpoints/wallet_endpoints.h"
#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "tests/support/wait.h"

namespace {

using base::Json;
using namespace std::chrono_literals;

// One recorded try, as the interceptor saw it before the request went out.
struct Sent {
    std::string method;
    std::string path;
    Json body;
    Json headers;
};

// Reduces an answer of whatever type to its code, so that calls with different data types fit into
// one table of routes. The task is taken by value and stays alive in this coroutine's frame while
// it is awaited.
template <typename T>
QCoro::Task<std::int64_t> codeOf(QCoro::Task<app::ApiResponse<T>> call) {
    const auto answer = co_await call;
    co_return answer.code;
}

// Carries an "id" on purpose: the expected login and registration bodies contain only name, serial
// and system, so an id that leaked into a request would fail the comparison.
const Json kDevice = Json::parse(R"({"name":"Mac","serial":"S1","system":"macOS 14","id":"d1"})");

// Holds the virtual clock, the listener and the list of recorded tries that the tests share. The
// clients under test are process-wide singletons, so they are reset on both sides of each test to
// keep tokens, base URLs and interceptors from carrying over.
class EndpointRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        // Port 0 lets the system pick a free port, which is why the base URL can only be set after
        // listening has succeeded.
        ASSERT_TRUE(silent_.listen(QHostAddress::LocalHost, 0));
        // Takes each connection and keeps its socket open under the server. Nothing is written
        // back, so not even the TLS handshake of the https URL can complete, and a try can end
        // only by its time limit.
        QObject::connect(&silent_, &QTcpServer::newConnection, &silent_, [this] {
            while (QTcpSocket* socket = silent_.nextPendingConnection()) socket->setParent(&silent_);
        });
        app::NetworkManager::instance().setBaseUrl(
            "https://127.0.0.1:" + std::to_string(silent_.serverPort()) + "/v1");
        auto& client = app::RootClient::instance();
        client.setBearerToken("tok");
        // Runs once for each try, so the length of sent_ is the number of tries. Body and headers
        // are returned unchanged, which lets the request go on as it was built.
        client.requestInterceptors().push_back([this](const std::string& method, const std::string& path,
                                                      const Json& body, const Json& headers) {
            sent_.push_back({method, path, body, headers});
            return Json{{"body", body}, {"headers", headers}};
        });
    }

    // The interceptor captures this fixture, so the client holding it is reset while the fixture's
    // members still exist.
    void TearDown() override {
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
    }

    // Drives one call to its end by moving the virtual clock in steps of 500 ms, for at most 300
    // s. That span has to cover the slowest row, which has four time limits and the back-off
    // pauses between them.
    std::int64_t finish(QCoro::Task<std::int64_t> call) {
        base::Shared<std::int64_t> shared(std::move(call));
        EXPECT_TRUE(time_.advanceUntil([&] { return shared.done(); }, 300s, 500ms));
        // Brings an exception from the call into the test instead of leaving it in the shared
        // task.
        shared.rethrowIfFailed();
        // A call that is still pending gives 0, which matches none of the expected codes, so the
        // caller's check fails as well.
        return shared.done() ? *shared.peek() : 0;
    }

    testsupport::VirtualTime time_;
    QTcpServer silent_;
    std::vector<Sent> sent_;
};

// One row of the route table: a call and what each of its tries must look like on the way out.
struct Route {
    const char* name;
    // A function and not a ready task, so that the call starts only when its row's turn comes,
    // after the earlier tries have been cleared.
    std::function<QCoro::Task<std::int64_t>()> call;
    const char* method;
    const char* path;
    const char* body;  // nullptr: no body
    bool signedIn;
    int tries;  // 4: repeatable (three back-off retries); 2: fast; 1: sent once
};

TEST_F(EndpointRoutes, EachOperationSendsItsRoute) {
    // The HTTP method does not decide whether a route repeats: POST /wallet is a read and is tried
    // four times, while PUT /wallet asks for a withdrawal and is sent once. Calls that create
    // something or move money, such as orders, payments and tickets, have one try, because a try
    // that timed out may still have reached the server. Several operations share method and path
    // and differ only in the body: both /auth/reset calls are POSTs, and only the confirming one
    // carries "code". Optional values that are absent, and an empty promo code, leave no key.
    const Route routes[] = {
        {"postLogin", [] { return codeOf(app::AuthApi().postLogin(kDevice, std::nullopt, "pw", "neo")); },
         "POST", "/auth/login",
         R"({"username":"neo","password":"pw","name":"Mac","serial":"S1","system":"macOS 14"})", false, 4},
        {"postGuestRegistration", [] { return codeOf(app::AuthApi().postGuestRegistration(kDevice)); },
         "POST", "/auth/register", R"({"name":"Mac","serial":"S1","system":"macOS 14"})", false, 1},
        {"postRegistration",
         [] {
             // The nullopt argument appears in the expected body neither as a key nor as null. The
             // code and the referrer follow the device fields, and since bodies are compared as
             // text, that order counts.
             return codeOf(
                 app::AuthApi().postRegistration(kDevice, "a@b.c", std::nullopt, "pw", "123456", "REF"));
         },
         "POST", "/auth/register",
         R"({"email":"a@b.c","password":"pw","name":"Mac","serial":"S1","system":"macOS 14","code":"123456",)"
         R"("referrer":"REF"})",
         false, 1},
        {"postResetCodeRequest",
         [] { return codeOf(app::AuthApi().postResetCodeRequest(kDevice, "a@b.c", "pw")); }, "POST",
         "/auth/reset", R"({"email":"a@b.c","password":"pw","name":"Mac","serial":"S1","system":"macOS 14"})",
         false, 1},
        {"postPasswordReset",
         [] { return codeOf(app::AuthApi().postPasswordReset(kDevice, "a@b.c", "pw", "42")); }, "POST",
         "/auth/reset",
         R"({"email":"a@b.c","password":"pw","name":"Mac","serial":"S1","system":"macOS 14","code":"42"})",
         false, 1},
        {"postDeletionRequest",
         [] { return codeOf(app::AuthApi().postDeletionRequest(kDevice, "pw", std::nullopt, "neo")); },
         "POST", "/auth/delete",
         R"({"username":"neo","password":"pw","name":"Mac","serial":"S1","system":"macOS 14"})", false, 1},
        {"postDeletionConfirm",
         [] { return codeOf(app::AuthApi().postDeletionConfirm(kDevice, "a@b.c", "pw", "42")); }, "POST",
         "/auth/delete",
         R"({"email":"a@b.c","password":"pw","name":"Mac","serial":"S1","system":"macOS 14","code":"42"})",
         false, 1},
        {"fetchUserProfile", [] { return codeOf(app::UserApi().fetchUserProfile()); }, "POST", "/user",
         nullptr, true, 4},
        {"fetchUserProfile fast", [] { return codeOf(app::UserApi().fetchUserProfile(true)); }, "POST",
         "/user", nullptr, true, 2},
        {"fetchDevices", [] { return codeOf(app::DeviceApi().fetchDevices()); }, "POST", "/device", nullptr,
         true, 4},
        {"deleteDevice", [] { return codeOf(app::DeviceApi().deleteDevice("S/1?x#y")); }, "DELETE",
         "/device/S%2F1%3Fx%23y", nullptr, true, 4},
        {"fetchMember", [] { return codeOf(app::MemberApi().fetchMember()); }, "GET", "/member", nullptr,
         true, 4},
        {"fetchMember fast", [] { return codeOf(app::MemberApi().fetchMember(true)); }, "GET", "/member",
         nullptr, true, 2},
        {"fetchConfigText", [] { return codeOf(app::MemberApi().fetchConfigText()); }, "POST", "/member",
         nullptr, true, 4},
        {"fetchServers", [] { return codeOf(app::ServerApi().fetchServers()); }, "GET", "/public/server",
         nullptr, false, 4},
        {"fetchProducts", [] { return codeOf(app::ProductApi().fetchProducts()); }, "POST", "/public/product",
         "{}", false, 4},
        {"fetchOrderList", [] { return codeOf(app::OrderApi().fetchOrderList()); }, "GET", "/order", nullptr,
         true, 4},
        {"deleteOrder", [] { return codeOf(app::OrderApi().deleteOrder("o 1")); }, "DELETE", "/order/o%201",
         nullptr, true, 4},
        {"postOrder", [] { return codeOf(app::OrderApi().postOrder("7", 2)); }, "POST", "/order",
         R"({"product_id":"7","amount":2})", true, 1},
        {"confirmOrder", [] { return codeOf(app::OrderApi().confirmOrder("a/b")); }, "PUT",
         "/confirm/order/a%2Fb", nullptr, true, 4},
        {"postPayment with a token and an empty promo code",
         [] { return codeOf(app::PaymentApi().postPayment("card", "12", "", "tok_1")); }, "POST", "/payment",
         R"({"id":"12","method":"card","token":"tok_1"})", true, 1},
        {"postPayment with a promo code and no token",
         [] { return codeOf(app::PaymentApi().postPayment("balance", "12", "SAVE", std::nullopt)); }, "POST",
         "/payment", R"({"id":"12","method":"balance","promo_code":"SAVE"})", true, 1},
        {"putPaymentConfirm", [] { return codeOf(app::PaymentApi().putPaymentConfirm(55)); }, "PUT",
         "/confirm/payment/55", nullptr, true, 1},
        {"postPromoCode", [] { return codeOf(app::PromoApi().postPromoCode("SAVE")); }, "POST", "/promo",
         R"({"code":"SAVE"})", true, 4},
        {"fetchWallet", [] { return codeOf(app::WalletApi().fetchWallet()); }, "GET", "/wallet", nullptr,
         true, 4},
        {"fetchWalletMovements", [] { return codeOf(app::WalletApi().fetchWalletMovements()); }, "POST",
         "/wallet", nullptr, true, 4},
        {"putWithdrawal",
         [] { return codeOf(app::WalletApi().putWithdrawal("n", "acc", "addr", "c", "p", "USD")); }, "PUT",
         "/wallet",
         R"({"name":"n","account":"acc","address":"addr","city":"c","post":"p","target_currency":"USD"})",
         true, 1},
        {"fetchAffiliateRecord", [] { return codeOf(app::AffiliateApi().fetchAffiliateRecord()); }, "GET",
         "/affiliate", nullptr, true, 4},
        {"fetchDownlineTree", [] { return codeOf(app::AffiliateApi().fetchDownlineTree(3)); }, "POST",
         "/affiliate", R"({"depth":3})", true, 4},
        {"fetchCommissionSummary", [] { return codeOf(app::CommissionApi().fetchCommissionSummary()); },
         "GET", "/commission", nullptr, true, 4},
        {"fetchCommissionRecords", [] { return codeOf(app::CommissionApi().fetchCommissionRecords()); },
         "POST", "/commission", nullptr, true, 4},
        {"fetchUserBonuses", [] { return codeOf(app::BonusApi().fetchUserBonuses()); }, "GET", "/bonus",
         nullptr, true, 4},
        {"postBonusClaim", [] { return codeOf(app::BonusApi().postBonusClaim("share_bonus")); }, "POST",
         "/bonus", R"({"name":"share_bonus"})", true, 1},
        {"fetchPublicBonuses", [] { return codeOf(app::PublicApi().fetchPublicBonuses()); }, "POST",
         "/public/bonus", nullptr, false, 4},
        {"fetchPublicRule", [] { return codeOf(app::PublicApi().fetchPublicRule()); }, "GET", "/public/rule",
         nullptr, false, 4},
        {"fetchLegalDocument", [] { return codeOf(app::PublicApi().fetchLegalDocument()); }, "GET",
         "/public/legal", nullptr, false, 4},
        {"fetchNotices", [] { return codeOf(app::NoticeApi().fetchNotices()); }, "GET", "/notices", nullptr,
         true, 4},
        {"fetchUnreadNoticeCount", [] { return codeOf(app::NoticeApi().fetchUnreadNoticeCount()); }, "GET",
         "/notices/unread-count", nullptr, true, 4},
        {"postNoticeRead", [] { return codeOf(app::NoticeApi().postNoticeRead("n 1/2")); }, "POST",
         "/notices/n%201%2F2/read", "{}", true, 4},
        {"postAllNoticesRead", [] { return codeOf(app::NoticeApi().postAllNoticesRead()); }, "POST",
         "/notices/read-all", "{}", true, 4},
        {"fetchTicketList", [] { return codeOf(app::TicketApi().fetchTicketList()); }, "GET", "/ticket",
         nullptr, true, 4},
        {"createTicket", [] { return codeOf(app::TicketApi().createTicket("s", "c")); }, "POST", "/ticket",
         R"({"subject":"s","content":"c"})", true, 1},
        {"putTicketReply", [] { return codeOf(app::TicketApi().putTicketReply(8, "thanks")); }, "PUT",
         "/ticket/8", R"({"response":"thanks"})", true, 1},
        {"fetchRating", [] { return codeOf(app::ReviewApi().fetchRating()); }, "GET", "/review", nullptr,
         true, 4},
        {"postRating", [] { return codeOf(app::ReviewApi().postRating(5)); }, "POST", "/review",
         R"({"stars":5})", true, 1},
    };
    for (const auto& route : routes) {
        // All rows share the same check lines, so the name is what tells in a failure which route
        // was meant.
        SCOPED_TRACE(route.name);
        sent_.clear();
        // The listener never answers, so 408 is produced on the client side once the last try has
        // run out of time.
        EXPECT_EQ(finish(route.call()), 408);
        // A wrong number of tries ends the whole test here, and later rows are not run.
        ASSERT_EQ(static_cast<int>(sent_.size()), route.tries);
        // Each retry must repeat the first try exactly, so the checks run over all recorded tries
        // and not just the first.
        for (const auto& s : sent_) {
            EXPECT_EQ(s.method, route.method);
            EXPECT_EQ(s.path, route.path);
            // Keeps "no body" apart from an empty object: fetchProducts has to send "{}", while
            // fetchUserProfile must send none.
            EXPECT_EQ(s.body.is_null() ? std::string("none") : base::dumpJson(s.body),
                      route.body ? route.body : "none");
            // A missing header reads as an empty string. The client holds a token throughout this
            // test, so public routes must leave it out even though it is available.
            EXPECT_EQ(s.headers.value("Authorization", ""), route.signedIn ? "Bearer tok" : "");
        }
    }
}

TEST_F(EndpointRoutes, SignedInRoutesWithoutATokenSendNothing) {
    // Removes the token that SetUp stored. The 401 answers below then come from the client itself:
    // one route is sent once and the other is repeatable, and neither reaches the interceptor.
    app::RootClient::instance().setBearerToken(std::nullopt);
    EXPECT_EQ(finish(codeOf(app::OrderApi().postOrder("7", 1))), 401);
    EXPECT_EQ(finish(codeOf(app::DeviceApi().deleteDevice("S1"))), 401);
    EXPECT_TRUE(sent_.empty());
}

TEST_F(EndpointRoutes, RefusedPathParametersSendNothing) {
    // The elements have the same answer type, so they fit into one array. Left as it is, a ".." in
    // "/order/.." would resolve to the parent path and address another route.
    const std::function<QCoro::Task<app::ApiResponse<app::NoData>>()> deletes[] = {
        [] { return app::DeviceApi().deleteDevice(""); },
        [] { return app::DeviceApi().deleteDevice("."); },
        [] { return app::OrderApi().deleteOrder(".."); },
    };
    for (const auto& call : deletes) {
        auto answer = testsupport::run(call());
        // A token is set here, so the refusal comes from the path check and not from a missing
        // sign-in.
        EXPECT_EQ(answer.code, 400);
        EXPECT_EQ(answer.message, "Invalid path parameter");
    }
    auto confirm = testsupport::run(app::OrderApi().confirmOrder(""));
    EXPECT_EQ(confirm.code, 400);
    EXPECT_FALSE(confirm.data);
    auto read = testsupport::run(app::NoticeApi().postNoticeRead(".."));
    EXPECT_EQ(read.code, 400);
    EXPECT_EQ(read.message, "Invalid path parameter");
    // Checked once at the end, which covers all five refused calls: none was recorded, not even as
    // a first try.
    EXPECT_TRUE(sent_.empty());
}

}  // namespace
