/*
 * Runs the node probe over real loopback sockets while its time-outs follow a virtual clock. The
 * fixture installs a connector that remembers its sockets, starts a probe towards a plain or TLS
 * listener, then waits for the result and for the destruction of those sockets. Both waits need
 * real socket events, whereas a time-out comes when a test advances the clock. The connector is
 * static state of the prober, so a test must swap it before starting a probe, and must also assign
 * the fixture's member if the shared wait is to watch the new one.
 */
#include "app/vpn/probe/node_prober.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include "app/vpn/probe/probe_connector.h"
#include "app/vpn/probe/probe_scheduler.h"
#include "tests/support/wait.h"

using app::CancelToken;
using app::NodeProber;
using app::ProbeResult;
using namespace std::chrono_literals;

namespace {

// Throws with the file's name, so that a missing key or certificate shows up as that and not as a
// puzzling handshake failure later. The directory macro must expand to a string literal, because
// it is joined to "/" at compile time.
QByteArray readPki(const char* name) {
    QFile file(QStringLiteral(PROBE_TEST_PKI_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing test PKI file ") + name);
    return file.readAll();
}

QList<QSslCertificate> testCa() { return QSslCertificate::fromData(readPki("ca.pem")); }

// Makes real sockets and remembers each one, so a test can see that none is left.
class WatchingConnector : public app::ProbeConnector {
public:
    using ProbeConnector::ProbeConnector;
    std::unique_ptr<QSslSocket> createSocket() override {
        auto socket = ProbeConnector::createSocket();
        // Stored as a QPointer, which turns null once the socket is destroyed. The list owns
        // nothing, so ownership still passes to the caller with the return value.
        sockets.append(socket.get());
        // Connected before the probe's own handler, so the socket still stands here.
        QObject::connect(socket.get(), &QSslSocket::encrypted, socket.get(), [this, s = socket.get()] {
            negotiated.append(s->sslConfiguration().nextNegotiatedProtocol());
        });
        return socket;
    }
    QList<QByteArray> negotiated;  // ALPN result of each completed handshake
    // Destroyed, not merely closed. Tests run outside any event loop, where Qt
    // holds back a deleteLater() made at top level; flush those first.
    bool allGone() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& s : sockets) {
            if (s) return false;
        }
        // An empty list also counts as all gone. A test that must know a socket was really made
        // has to check the list's size as well.
        return true;
    }
    QList<QPointer<QSslSocket>> sockets;
};

// A connection attempt that never completes, as to a host that drops every packet.
class SilentConnector : public WatchingConnector {
public:
    // The socket stays unconnected and emits nothing, so a probe using it can end just by time-out
    // or cancellation. No packet leaves the machine, whatever address a test names.
    void startConnection(QSslSocket&, const std::string&, std::uint16_t) override {}
};

// Plain TCP: accepts and, unless told otherwise, neither reads nor writes.
class Listener : public QTcpServer {
public:
    Listener() {
        // Keeps an application-wide or system proxy from taking over the listening socket. Port 0
        // below lets the system choose a free port, so tests running side by side do not collide.
        setProxy(QNetworkProxy::NoProxy);
        listen(QHostAddress::LocalHost, 0);
    }
    std::uint16_t port() const { return serverPort(); }
    QList<QPointer<QTcpSocket>> accepted;
    // A destroyed socket counts as closed, but an empty list does not: before the first connection
    // arrives the answer is false, so a wait cannot succeed too early.
    bool peersClosed() const {
        for (const auto& s : accepted) {
            if (s && s->state() != QAbstractSocket::UnconnectedState) return false;
        }
        return !accepted.isEmpty();
    }
    qint64 bytesReceived() const { return received().size(); }
    // Peeks and does not read, so the bytes stay buffered. A test can poll the count until data
    // arrives and then fetch the same data in full.
    QByteArray received() const {
        QByteArray all;
        for (const auto& s : accepted) {
            if (s) all += s->peek(s->bytesAvailable());
        }
        return all;
    }

protected:
    // Replaces Qt's queue of pending connections: sockets go into the list and belong to the
    // listener as their parent. The descriptor is set before the hook runs, because a TLS
    // handshake can start only on a connected socket.
    void incomingConnection(qintptr descriptor) override {
        auto* socket = makeSocket();
        socket->setSocketDescriptor(descriptor);
        accepted.append(socket);
        onAccepted(socket);
    }
    virtual QTcpSocket* makeSocket() { return new QTcpSocket(this); }
    virtual void onAccepted(QTcpSocket*) {}
};

// TLS with the test CA's certificate for "probe.test", offering "h2".
class TlsListener : public Listener {
protected:
    QTcpSocket* makeSocket() override { return new QSslSocket(this); }
    // The cast holds because makeSocket() above creates a QSslSocket. Certificate, key and
    // protocols must be in place before encryption starts, since the handshake takes the
    // configuration from the socket.
    void onAccepted(QTcpSocket* plain) override {
        auto* socket = static_cast<QSslSocket*>(plain);
        auto config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(readPki("leaf.pem")));
        config.setPrivateKey(QSslKey(readPki("leaf.key"), QSsl::Ec));
        config.setAllowedNextProtocols({"h2"});
        socket->setSslConfiguration(config);
        socket->startServerEncryption();
    }
};

// Leaves the other fields at their defaults, so a comparison with it also expects tls and error to
// be untouched.
ProbeResult tcpOnly(std::int64_t latency) {
    ProbeResult r;
    r.latencyMs = latency;
    return r;
}

struct ProberTest : ::testing::Test {
    testsupport::VirtualTime vt;  // real sockets; every time-out on the virtual clock
    std::shared_ptr<WatchingConnector> connector = std::make_shared<WatchingConnector>(testCa());

    void SetUp() override { NodeProber::setConnector(connector); }
    // The connector is static and would outlast this fixture, so it is taken out again before the
    // next test.
    void TearDown() override { NodeProber::setConnector(nullptr); }

    base::Shared<ProbeResult> start(std::string server, std::int64_t port, std::vector<std::string> alpn = {},
                                    std::optional<std::string> serverName = std::nullopt,
                                    app::CancelTokenPtr token = CancelToken::create()) {
        return base::Shared<ProbeResult>(NodeProber::probeNode(std::move(server), port, std::move(token),
                                                               std::move(alpn), std::move(serverName)));
    }
    // Waits for the result first and for the sockets second, as their deferred deletion may come
    // after the probe is done. If the probe hangs, a default result is returned, so the test
    // reports a failure and does not read a missing value.
    ProbeResult finish(const base::Shared<ProbeResult>& probe) {
        EXPECT_TRUE(testsupport::waitUntil([&] { return probe.done(); }));
        EXPECT_TRUE(testsupport::waitUntil([&] { return connector->allGone(); }))
            << "a probe socket was left";
        return probe.done() ? *probe.peek() : ProbeResult{};
    }
};

}  // namespace

TEST_F(ProberTest, TcpOnlyNodeReportsLatencyAndClosesTheConnection) {
    Listener listener;
    const auto result = finish(start("127.0.0.1", listener.port()));
    EXPECT_EQ(result, tcpOnly(0));  // no virtual time passed
    // A latency of zero is still a good sample; it does not stand for "unknown".
    EXPECT_EQ(app::latencySampleOf(result), (app::LatencySample{true, 0}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return listener.peersClosed(); }));
    EXPECT_EQ(listener.bytesReceived(), 0);  // a probe sends no application data

    // An empty server name means TCP only, as none does.
    EXPECT_EQ(finish(start("localhost", listener.port(), {"h2"}, "")), tcpOnly(0));
}

TEST_F(ProberTest, TlsHandshakeWithServerNameAndAlpn) {
    TlsListener listener;
    // Connects by address but checks the certificate against "probe.test", so the two names are
    // shown to be independent.
    const auto result = finish(start("127.0.0.1", listener.port(), {"h2", "http/1.1"}, "probe.test"));
    ProbeResult expected = tcpOnly(0);
    expected.tls = true;
    EXPECT_EQ(result, expected);
    // Two protocols are offered and the listener knows just "h2", so that one is agreed. The
    // single entry also shows that exactly one handshake completed.
    EXPECT_EQ(connector->negotiated, (QList<QByteArray>{"h2"}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return listener.peersClosed(); }));
}

TEST_F(ProberTest, FailedHandshakeKeepsTheTcpLatency) {
    struct Case {
        const char* name;
        bool trustTestCa;
        const char* serverName;
    } cases[] = {
        {"certificate for another name", true, "other.test"},
        {"certificate from an unknown CA", false, "probe.test"},
    };
    for (const auto& c : cases) {
        TlsListener listener;
        // The trusted CAs are fixed when a connector is built, so each case needs its own.
        // Assigning the fixture's member makes finish() watch the new sockets.
        connector = std::make_shared<WatchingConnector>(c.trustTestCa ? testCa() : QList<QSslCertificate>{});
        NodeProber::setConnector(connector);
        const auto result = finish(start("127.0.0.1", listener.port(), {"h2"}, c.serverName));
        ProbeResult expected = tcpOnly(0);
        expected.tls = false;
        expected.error = "tls_error";
        EXPECT_EQ(result, expected) << c.name;
        EXPECT_FALSE(app::latencySampleOf(result).ok) << c.name;
        // The encrypted signal did not fire, so the certificate was refused before the handshake
        // counted as complete.
        EXPECT_TRUE(connector->negotiated.isEmpty()) << c.name;
    }
}

TEST_F(ProberTest, TlsPeerThatNeverAnswersTimesOut) {
    Listener silent;
    auto probe = start("127.0.0.1", silent.port(), {"h2", "http/1.1"}, "probe.test");
    // The hello proves that TCP is connected and the TLS step has begun. Advancing the clock
    // earlier could run into the TCP time-out instead.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return silent.bytesReceived() > 0; }));  // the client hello arrived
    const QByteArray hello = silent.received();
    EXPECT_TRUE(hello.contains("probe.test")) << "server name indication";
    // In the ALPN extension a length byte precedes each name: 1 + 2 bytes for "h2" and 1 + 8 for
    // "http/1.1" make the 12 compared here.
    EXPECT_TRUE(hello.contains(QByteArray("\x02h2\x08http/1.1", 12))) << "offered ALPN";
    vt.advance(NodeProber::kTlsTimeout - 1ms);
    EXPECT_FALSE(probe.done());
    vt.advance(1ms);
    // Latency is still 0 although the whole TLS time-out has passed on the virtual clock, so time
    // spent in the handshake is not counted.
    ProbeResult expected = tcpOnly(0);
    expected.tls = false;
    expected.error = "tls_timeout";
    EXPECT_EQ(finish(probe), expected);
    EXPECT_TRUE(testsupport::waitUntil([&] { return silent.peersClosed(); }));
}

TEST_F(ProberTest, RefusedPortAndUnusableAddresses) {
    std::uint16_t closedPort = 0;
    {
        // Takes a port from the system and gives it back at the end of the block, leaving a number
        // on which nothing listens.
        Listener gone;
        closedPort = gone.port();
    }
    ProbeResult error;
    error.error = "tcp_error";
    EXPECT_EQ(finish(start("127.0.0.1", closedPort)), error);
    EXPECT_EQ(connector->sockets.size(), 1);
    // An empty host and ports just outside 1 to 65535. The port travels as 64 bits up to this
    // check; cut to 16 bits, 65536 would become 0.
    for (auto [server, port] :
         {std::pair<std::string, std::int64_t>{"", 443}, {"127.0.0.1", 0}, {"127.0.0.1", 65536}}) {
        EXPECT_EQ(finish(start(server, port)), error) << server << ":" << port;
    }
    EXPECT_EQ(connector->sockets.size(), 1);  // nothing was attempted for those
}

TEST_F(ProberTest, ConnectionThatNeverCompletesTimesOut) {
    connector = std::make_shared<SilentConnector>();
    NodeProber::setConnector(connector);
    auto probe = start("192.0.2.1", 443);
    vt.advance(NodeProber::kTcpTimeout - 1ms);
    EXPECT_FALSE(probe.done());
    vt.advance(1ms);
    ProbeResult expected;
    expected.error = "tcp_timeout";
    EXPECT_EQ(finish(probe), expected);
}

TEST_F(ProberTest, CancelledJobTokenAbortsEitherStep) {
    ProbeResult aborted;
    aborted.error = "aborted";

    auto silentConnector = std::make_shared<SilentConnector>();
    NodeProber::setConnector(silentConnector);
    auto token = CancelToken::create();
    auto duringTcp = start("192.0.2.1", 443, {}, std::nullopt, token);
    token->cancel();
    // Checked without running the event loop: cancelling completes the probe within the call. Only
    // the socket's destruction has to be waited for.
    EXPECT_TRUE(duringTcp.done());
    EXPECT_EQ(*duringTcp.peek(), aborted);
    EXPECT_TRUE(testsupport::waitUntil([&] { return silentConnector->allGone(); }));

    NodeProber::setConnector(connector);
    Listener silent;
    token = CancelToken::create();
    auto duringTls = start("127.0.0.1", silent.port(), {}, "probe.test", token);
    // Waiting for the hello puts the probe in its TLS step, so this cancellation tests the second
    // step and not the first again.
    ASSERT_TRUE(testsupport::waitUntil([&] { return silent.bytesReceived() > 0; }));
    token->cancel();
    EXPECT_EQ(finish(duringTls), aborted);  // no latency either
    EXPECT_TRUE(testsupport::waitUntil([&] { return silent.peersClosed(); }));

    auto already = CancelToken::create();
    already->cancel();
    EXPECT_EQ(finish(start("127.0.0.1", silent.port(), {}, std::nullopt, already)), aborted);
}

TEST_F(ProberTest, MachineThatSleptDuringAProbeGivesAborted) {
    connector = std::make_shared<SilentConnector>();
    NodeProber::setConnector(connector);
    app::OutboundNode node;
    node.tag = "n";
    node.server = "192.0.2.1";
    node.serverPort = 443;
    base::Shared<ProbeResult> probe(NodeProber::runNodeProbe(node, CancelToken::create()));
    // On its own the time-out below would give "tcp_timeout". The 13 s by which the wall clock
    // runs ahead of the monotonic one turn the result into "aborted".
    vt.timers().shiftWall(13s);  // the wall clock jumped; the monotonic clock did not
    vt.advance(NodeProber::kTcpTimeout);
    ProbeResult aborted;
    aborted.error = "aborted";
    EXPECT_EQ(finish(probe), aborted);
    EXPECT_FALSE(app::latencySampleOf(*probe.peek()).ok);
}

TEST_F(ProberTest, JobKeyNamesServerPortServerNameAndAlpn) {
    app::OutboundNode node;
    node.server = "a.example";
    node.serverPort = 443;
    node.probeServerName = "cdn.example";
    node.alpn = {"h2", "http/1.1"};
    EXPECT_EQ(NodeProber::jobKey(node), "node|a.example|443|cdn.example|h2,http/1.1");
    node.probeServerName.reset();
    node.alpn.clear();
    // Missing parts leave their separators behind, so the key keeps five fields and a value cannot
    // slide into its neighbour's place.
    EXPECT_EQ(NodeProber::jobKey(node), "node|a.example|443||");
}

TEST_F(ProberTest, ScheduledProbeAbandonedByItsOnlyWaiterClosesItsSocket) {
    connector = std::make_shared<SilentConnector>();
    NodeProber::setConnector(connector);
    app::ProbeScheduler scheduler;
    app::OutboundNode node;
    node.server = "192.0.2.1";
    node.serverPort = 443;
    auto token = CancelToken::create();
    base::Shared<std::optional<ProbeResult>> first(
        NodeProber::scheduleNodeProbe(scheduler, node, true, token));
    ASSERT_EQ(connector->sockets.size(), 1);
    token->cancel();
    ASSERT_TRUE(first.done());
    // The waiter that gave up gets no value at all, unlike a direct probe, which reports an
    // "aborted" result.
    EXPECT_EQ(*first.peek(), std::nullopt);
    EXPECT_EQ(scheduler.running(), 0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return connector->allGone(); }));

    // The same node again starts a new job at once, and a time-out is a value.
    base::Shared<std::optional<ProbeResult>> second(
        NodeProber::scheduleNodeProbe(scheduler, node, false, CancelToken::create()));
    EXPECT_EQ(connector->sockets.size(), 2);
    vt.advance(NodeProber::kTcpTimeout);
    ASSERT_TRUE(second.done());
    ASSERT_TRUE(second.peek()->has_value());
    EXPECT_EQ((*second.peek())->error, "tcp_timeout");
}
