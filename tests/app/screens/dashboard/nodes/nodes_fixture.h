#pragma once
// The dashboard world of the connect-road tests (app root, scripted host,
// development backend, virtual time) with the account side that node choice
// asks for: the public server list and node choice kept as the provider keeps
// them, and a scripted server prober.
#include <QObject>
#include <algorithm>
#include <map>

#include "app/screens/dashboard/nodes/node_account.h"
#include "app/screens/dashboard/nodes/server_probe.h"
#include "tests/app/screens/dashboard/dashboard_fixture.h"

namespace nodestest {

using base::Json;

// Delegates the connect road's part to the backend account.
class NodesAccount : public QObject, public app::NodeAccount {
    Q_OBJECT
public:
    explicit NodesAccount(dashtest::BackendAccount& inner) : inner_(inner) {}

    std::vector<Json> servers;
    std::string label = "All";
    bool autoNode = true;
    bool overQuota = false;
    std::vector<std::string> allowedCountries;
    int offset = 50;
    int serverLoads = 0;
    int publicRefreshes = 0;
    int freshFetches = 0;
    int refreshesDone = 0;

    bool hasSession() const override { return inner_.hasSession(); }
    bool isMember() const override { return inner_.isMember(); }
    bool isMembershipLapsed() const override { return inner_.isMembershipLapsed(); }
    bool isCachedMembershipExpired() const override { return inner_.isCachedMembershipExpired(); }
    std::optional<std::string> membershipExpiryText() const override { return inner_.membershipExpiryText(); }
    std::optional<std::string> userEmail() const override { return inner_.userEmail(); }
    QCoro::Task<void> refreshMembership() override {
        co_await inner_.refreshMembership();
        ++refreshesDone;
    }
    QCoro::Task<std::optional<std::string>> getTunnelConfig() override { return inner_.getTunnelConfig(); }
    QCoro::Task<std::optional<std::string>> fetchTunnelConfig(bool store) override {
        return inner_.fetchTunnelConfig(store);
    }
    QCoro::Task<void> saveTunnelConfig(std::string text) override {
        return inner_.saveTunnelConfig(std::move(text));
    }
    QCoro::Task<Json> submitSupportTicket(std::string subject, std::string content) override {
        return inner_.submitSupportTicket(std::move(subject), std::move(content));
    }

    QObject* changeNotifier() override { return this; }
    QCoro::Task<std::optional<std::string>> fetchFreshTunnelConfig() override {
        ++freshFetches;
        return inner_.configs->fetchConfig(true, true);
    }
    QCoro::Task<void> refreshPublicData(bool) override {
        ++publicRefreshes;
        co_return;
    }
    QCoro::Task<void> loadServers(bool) override {
        ++serverLoads;
        co_return;
    }
    std::vector<Json> serverList() const override { return servers; }
    std::string selectedNodeLabel() const override { return label; }
    bool isAutoNode() const override { return autoNode; }
    bool isCountryRestricted(const std::string& country) const override {
        if (!overQuota || country.empty() || allowedCountries.empty()) return false;
        return std::find(allowedCountries.begin(), allowedCountries.end(), country) == allowedCountries.end();
    }
    void selectNode(const std::string& text) override {
        if (text == "Smart" || isCountryRestricted(text)) {
            autoNode = true;
            label = "Auto";
            if (inner_.membership) (void)inner_.membership->setSelectedZone(std::nullopt);
        } else {
            autoNode = false;
            label = text;
            if (inner_.membership) (void)inner_.membership->setSelectedZone(text);
        }
        emit changed();
    }
    void setNodeLabel(const std::string& text) override {
        label = text;
        emit changed();
    }
    int serverCountOffset() const override { return offset; }

    int listeners() const { return receivers(SIGNAL(changed())); }

signals:
    void changed();

private:
    dashtest::BackendAccount& inner_;
};

// A prober a test answers by hand: a run is kept so the test can report its servers later.
struct ScriptedProber {
    struct Run {
        std::vector<Json> servers;
        app::CancelTokenPtr token;
        app::ServerProbeReport report;
    };
    std::vector<std::shared_ptr<Run>> runs;

    app::ServerProber prober() {
        return [this](std::vector<Json> servers, app::CancelTokenPtr token, app::ServerProbeReport report) {
            auto run = std::make_shared<Run>(Run{std::move(servers), std::move(token), std::move(report)});
            runs.push_back(run);
            return finished();
        };
    }
    static QCoro::Task<void> finished() { co_return; }
    // Reports the server of `id` in the last run, as the real prober does (not after a cancel).
    void answer(const std::string& id, std::optional<int> ms, std::size_t runIndex = SIZE_MAX) {
        auto& run = runs.at(runIndex == SIZE_MAX ? runs.size() - 1 : runIndex);
        if (run->token->isCancelled()) return;
        for (const Json& s : run->servers)
            if (s.value("id", std::string()) == id) run->report(s, ms);
    }
};

struct NodesFixture : dashtest::DashboardFixture {
    std::unique_ptr<NodesAccount> nodes;
    ScriptedProber prober;

    void SetUp() override {
        dashtest::DashboardFixture::SetUp();
        if (HasFatalFailure()) return;
        nodes = std::make_unique<NodesAccount>(account);
    }
    void TearDown() override {
        dashtest::DashboardFixture::TearDown();
        nodes.reset();
    }

    // The connect road keeps the backend account; node choice gets its own, and the scripted prober.
    app::DashboardServices services() override {
        app::DashboardServices s = dashtest::DashboardFixture::services();
        s.nodeAccount = nodes.get();
        s.serverProber = prober.prober();
        return s;
    }

    static std::string isoIn(std::int64_t ms) {
        return base::UtcTime::fromEpochMs(base::Timers::instance().wallMs() + ms).toIso8601();
    }
    static Json server(const std::string& id, const std::string& country) {
        Json s = {{"id", id}, {"zone", "z" + id}, {"addr", "10.0.0." + id}, {"name", "node " + id}};
        if (!country.empty()) s["country"] = country;
        return s;
    }
    // Stops take effect at once, as a host whose tunnel goes down.
    void stopsTakeEffect() {
        host.respond("stopOstrel", [this](const auto&, const platform::toolkit::MethodResult& result) {
            result.success(platform::toolkit::EncodableValue(true));
            // The status event follows the answer, as from a real host.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { host.setStatus("STOPPED"); }, Qt::QueuedConnection);
        });
    }
};

}  // namespace nodestest
