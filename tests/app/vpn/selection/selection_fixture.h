/*
 * Runs the node selection object against replaceable inputs. The constructor opens a store,
 * installs the fakes in their global slots and resets the shared selection object; attach() then
 * hands over callbacks that read the fixture's fields. A test changes a field, notifies, and lets
 * the probes settle before it looks at the decision, the log lines or the counters. Tear-down runs
 * the other way: the selection object goes first, then its probes end, and only then are the fakes
 * removed.
 */
#pragma once
// The world of node selection's tests: virtual time, a fresh preference store,
// fake connectivity and life-cycle sources, a tunnel status and a settings
// notifier the test sets, and proxy nodes on loopback (live listeners, refused
// ports, or silent ones that never answer).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QObject>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/vpn/probe/node_prober.h"
#include "app/vpn/probe/probe_connector.h"
#include "app/vpn/probe/probe_scheduler.h"
#include "app/vpn/selection/node_selection.h"
#include "base/base64.h"
#include "base/json.h"
#include "base/log.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/system/connectivity_fake.h"
#include "platform/system/lifecycle/lifecycle_fake.h"
#include "tests/support/wait.h"

namespace selectiontest {

using namespace std::chrono_literals;
using platform::ConnectionKind;

class FakeNotifier : public QObject {
    Q_OBJECT
public:
    // The signal carries no data; listeners read the new state back through the bindings, so
    // fields must be set before this call.
    void notify() { emit changed(); }
signals:
    void changed();
};

// Real sockets, except that connections to a "silent" port are never attempted
// (a host that drops every packet).
class LoopbackConnector : public app::ProbeConnector {
public:
    // For a silent port the socket is left untouched and so reports neither success nor an error;
    // only a time limit or a cancel on the caller's side can end that probe. The attempt is
    // recorded either way.
    void startConnection(QSslSocket& socket, const std::string& host, std::uint16_t port) override {
        attempts.push_back(host + ":" + std::to_string(port));
        if (silentPorts.count(port)) return;
        ProbeConnector::startConnection(socket, host, port);
    }
    std::set<std::uint16_t> silentPorts;
    std::vector<std::string> attempts;
};

// The connection is tied to context, so Qt drops it when that object is destroyed. The notifier is
// held as a plain pointer and must outlive the returned function's use.
inline app::ChangeListen listenTo(FakeNotifier* notifier) {
    return [notifier](QObject* context, std::function<void()> listener) {
        return QObject::connect(notifier, &FakeNotifier::changed, context, std::move(listener));
    };
}

// Checks done() again after each wait of up to an hour, so a wait that runs out does not end the
// coroutine. If it is already done, nothing is suspended.
inline QCoro::Task<void> awaitCompletion(base::Completion<bool> done) {
    while (!done.done()) co_await done.wait(std::chrono::hours(1));
}

inline QCoro::Task<app::TunnelStatus> answerStatus(app::TunnelStatus status) { co_return status; }

struct SelectionFixture : ::testing::Test {
    testsupport::VirtualTime time;
    base::LogCapture logs{true};
    std::shared_ptr<platform::PreferenceStore> prefs;
    std::shared_ptr<platform::FakeConnectivity> connectivity =
        std::make_shared<platform::FakeConnectivity>(std::vector<ConnectionKind>{ConnectionKind::wifi});
    std::shared_ptr<platform::FakeLifecycle> lifecycle = std::make_shared<platform::FakeLifecycle>();
    std::shared_ptr<LoopbackConnector> connector = std::make_shared<LoopbackConnector>();

    FakeNotifier tunnel;
    std::string status = "STOPPED";
    bool busy = false;
    FakeNotifier settings;
    std::string encoded;
    std::string nodeChoice;
    base::Completion<bool> settingsLoaded;
    std::set<std::string> restrictedCountries;
    std::string hostAnswer = "STOPPED";
    int hostAsks = 0;

    // The store and the fakes are in place before the reset, so a selection object made afterwards
    // starts with them. Settings count as loaded from the start.
    SelectionFixture() {
        EXPECT_TRUE(dir_.isValid());
        openStore();
        platform::setConnectivitySource(connectivity);
        platform::setLifecycleSource(lifecycle);
        app::NodeProber::setConnector(connector);
        app::NodeSelection::resetInstance();
        settingsLoaded.complete(true);
    }
    ~SelectionFixture() override {
        app::NodeSelection::resetInstance();
        // Let cancelled probes finish, so no job outlives the test in the shared scheduler.
        testsupport::waitUntil([] { return app::ProbeScheduler::shared().running() == 0; }, 5s);
        // Jobs still held by a timer can end only when virtual time moves on, hence the jump and
        // the second wait. The connector stays installed until then, as probes may still use it.
        time.advance(20s);
        testsupport::waitUntil([] { return app::ProbeScheduler::shared().running() == 0; }, 5s);
        app::NodeProber::setConnector(nullptr);
        platform::setLifecycleSource(nullptr);
        platform::setConnectivitySource(nullptr);
        platform::setDefaultPreferenceStore(nullptr);
    }

    // (Re)opens the store file, as a new start of App would.
    void openStore() {
        // Both references held here are let go before the same file is opened again.
        platform::setDefaultPreferenceStore(nullptr);
        prefs.reset();
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(dir_.path().toStdString()) / "prefs.db");
        // ASSERT_TRUE leaves only this function, which it requires to return void; after a failure
        // prefs stays null and no default store is set.
        ASSERT_TRUE(opened.ok()) << opened.error();
        prefs = opened.value();
        platform::setDefaultPreferenceStore(prefs);
    }

    // Looked up on each call and not kept, so after a resetInstance() in the middle of a test the
    // next call reaches the new object.
    app::NodeSelection& selection() { return app::NodeSelection::instance(); }

    // The callbacks capture this and read the fields when called, so a later change to encoded or
    // restrictedCountries needs no new attach(). A test can also replace one callback before
    // attaching.
    app::NodeSelectionBindings bindings() {
        app::NodeSelectionBindings b;
        b.listenStatus = listenTo(&tunnel);
        b.status = [this] { return app::tunnelStatusFromText(status); };
        b.busy = [this] { return busy; };
        b.listenSettings = listenTo(&settings);
        b.encodedConfig = [this] { return encoded; };
        b.nodeChoice = [this] { return nodeChoice; };
        b.settingsLoaded = [this] { return awaitCompletion(settingsLoaded); };
        b.isCountryRestricted = [this](const std::string& c) { return restrictedCountries.count(c) > 0; };
        b.hostStatus = [this] {
            ++hostAsks;
            return answerStatus(app::tunnelStatusFromText(hostAnswer));
        };
        return b;
    }

    // Attached, with the first status notification seen and the "app-open" run's probes answered.
    void attach() {
        selection().attach(bindings());
        tunnel.notify();
        settle();
    }

    void setStatus(std::string text, bool isBusy) {
        status = std::move(text);
        busy = isBusy;
        tunnel.notify();
    }

    // Lets every probe in flight answer (loopback answers come as real events).
    void settle() {
        // Both conditions are needed, since a run can be in progress while no probe is in flight.
        // The extra event passes below deliver what is still queued afterwards.
        testsupport::waitUntil([&] { return selection().inFlight() == 0 && !selection().runInProgress(); },
                               5s);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }
    void advance(base::Millis by) {
        time.advance(by);
        settle();
    }

    // A port that accepts connections.
    std::uint16_t livePort() {
        auto server = std::make_unique<QTcpServer>();
        server->setProxy(QNetworkProxy::NoProxy);
        EXPECT_TRUE(server->listen(QHostAddress::LocalHost, 0));
        const auto port = server->serverPort();
        // Kept until the fixture goes, because destroying the server would close the port and turn
        // the node into a dead one.
        listeners_.push_back(std::move(server));
        return port;
    }
    // A port that refuses them.
    std::uint16_t deadPort() {
        // The system picks a free port, and after close() nothing listens on it, so a loopback
        // connection is refused.
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        const auto port = server.serverPort();
        server.close();
        return port;
    }
    // A port whose connections are never attempted.
    std::uint16_t silentPort() {
        const auto port = deadPort();
        connector->silentPorts.insert(port);
        return port;
    }

    static base::Json node(const std::string& tag, std::uint16_t port) {
        return base::Json{{"type", "vless"}, {"tag", tag}, {"server", "127.0.0.1"}, {"server_port", port}};
    }
    static base::Json group(const std::string& tag, std::vector<std::string> members,
                            const std::string& type = "urltest") {
        return base::Json{{"type", type}, {"tag", tag}, {"outbounds", members}};
    }
    static std::string encode(std::vector<base::Json> outbounds) {
        base::Json config{{"outbounds", outbounds}};
        return base::base64Encode(base::dumpJson(config));
    }
    static std::vector<std::string> membersOf(const std::string& encodedConfig, const std::string& tag) {
        auto text = base::base64Decode(encodedConfig);
        // A failed decode becomes empty text, which is not valid JSON, so it ends in the same
        // empty answer as a configuration that does not parse or lacks the tag.
        auto json = base::parseJson(text.value_or(""));
        if (!json.ok()) return {};
        for (const auto& o : json.value()["outbounds"]) {
            if (o["tag"] == tag) return o["outbounds"].get<std::vector<std::string>>();
        }
        return {};
    }

    std::string reorder(const std::string& text, const std::string& entry = "auto") {
        return testsupport::run(selection().reorderForConnect(text, entry));
    }
    // The last "connect: " line, without its prefix.
    std::string lastConnectLine() const {
        for (auto it = logs.records().rbegin(); it != logs.records().rend(); ++it) {
            const std::string prefix = "NodeSelection: connect: ";
            if (it->text.rfind(prefix, 0) == 0) return it->text.substr(prefix.size());
        }
        return "<none>";
    }
    // Matches the end of a line such as "probing 5/5 nodes (connect)", whatever the numbers are.
    std::size_t probingLines(const std::string& reason) const { return logs.count("nodes (" + reason + ")"); }

    // Probes `port`'s node directly into the cache, with the given latency.
    void sample(const base::Json& outbound, std::optional<std::int64_t> latency) {
        app::OutboundNode n;
        n.tag = outbound["tag"].get<std::string>();
        n.server = outbound["server"].get<std::string>();
        n.serverPort = outbound["server_port"].get<std::int64_t>();
        app::ProbeResult r;
        // Tests whether there is a latency, not its value, so 0 would still be a success; nullopt
        // records the node as failed.
        if (latency) {
            r.latencyMs = latency;
        } else {
            r.error = "tcp_error";
        }
        selection().recordProbeResult(n, r);
    }

private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<QTcpServer>> listeners_;
};

}  // namespace selectiontest
