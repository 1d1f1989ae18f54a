// Probing 60 loopback nodes through the scheduler (6 at once), beside
// ceil(60 / 6) x the time of one probe measured in the same run: how close the
// scheduler comes to perfect use of its slots. Each TLS listener holds its
// handshake answer for kAnswerDelay, as a distant node would, so that a probe
// costs what a real one waits for and not only the scheduler's own work. A plain
// TCP connect is answered by the kernel and cannot be held: that case shows the
// scheduler's overhead per probe.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/vpn/probe/node_prober.h"
#include "app/vpn/probe/probe_connector.h"
#include "app/vpn/probe/probe_scheduler.h"

namespace {

constexpr int kNodes = 60;
constexpr auto kAnswerDelay = std::chrono::milliseconds(40);

QByteArray readPki(const char* name) {
    QFile file(QStringLiteral(PROBE_BENCH_PKI_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Accepts (plain), or answers the TLS handshake after kAnswerDelay.
class Listener : public QTcpServer {
public:
    explicit Listener(bool tls) : tls_(tls) {
        setProxy(QNetworkProxy::NoProxy);
        listen(QHostAddress::LocalHost, 0);
        if (tls_) {
            config_ = QSslConfiguration::defaultConfiguration();
            config_.setLocalCertificate(QSslCertificate(readPki("leaf.pem")));
            config_.setPrivateKey(QSslKey(readPki("leaf.key"), QSsl::Ec));
            config_.setAllowedNextProtocols({"h2"});
        }
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        if (tls_) {
            socket->setSslConfiguration(config_);
            QTimer::singleShot(kAnswerDelay, socket, [socket] { socket->startServerEncryption(); });
        }
    }

private:
    bool tls_;
    QSslConfiguration config_;
};

app::OutboundNode nodeFor(const Listener& listener, bool tls, int index) {
    app::OutboundNode node;
    node.tag = "n" + std::to_string(index);
    node.server = "127.0.0.1";
    node.serverPort = listener.serverPort();
    if (tls) {
        node.probeServerName = "probe.test";
        node.alpn = {"h2", "http/1.1"};
    }
    node.index = index;
    return node;
}

QCoro::Task<void> probeOne(app::ProbeScheduler* scheduler, app::OutboundNode node, int* remaining,
                           int* failures) {
    auto result =
        co_await app::NodeProber::scheduleNodeProbe(*scheduler, node, false, app::CancelToken::create());
    if (!result || !app::latencySampleOf(*result).ok) ++*failures;
    --*remaining;
}

// Wall time of probing `nodes` at once, in milliseconds.
double probeAll(app::ProbeScheduler& scheduler, const std::vector<app::OutboundNode>& nodes, int* failures) {
    QElapsedTimer clock;
    clock.start();
    int remaining = int(nodes.size());
    for (const auto& node : nodes) probeOne(&scheduler, node, &remaining, failures);
    while (remaining > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return double(clock.nsecsElapsed()) / 1e6;
}

void probeNodes(benchmark::State& state, bool tls) {
    app::NodeProber::setConnector(
        std::make_shared<app::ProbeConnector>(QSslCertificate::fromData(readPki("ca.pem"))));
    // The listeners run on a thread of their own, so that their handshakes do
    // not take turns with the prober's on one event loop.
    QThread serverThread;
    QObject onServerThread;
    onServerThread.moveToThread(&serverThread);
    serverThread.start();
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<app::OutboundNode> nodes;
    QMetaObject::invokeMethod(
        &onServerThread,
        [&] {
            for (int i = 0; i < kNodes; ++i) listeners.push_back(std::make_unique<Listener>(tls));
        },
        Qt::BlockingQueuedConnection);
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) nodes.push_back(nodeFor(*listeners[i], tls, i));
    app::ProbeScheduler scheduler;
    int failures = 0;
    double single = 0, batch = 0;
    probeAll(scheduler, nodes, &failures);  // warm-up: name lookup, TLS library, sockets
    for (auto _ : state) {
        const double one = probeAll(scheduler, {nodes.front()}, &failures);
        const double all = probeAll(scheduler, nodes, &failures);
        single += one;
        batch += all;
        state.SetIterationTime(all / 1e3);
    }
    const double n = double(state.iterations());
    const double rounds = std::ceil(double(kNodes) / app::ProbeScheduler::kMaxRunning);
    state.counters["one_probe_ms"] = single / n;
    state.counters["all_60_ms"] = batch / n;
    state.counters["ideal_ms"] = rounds * single / n;     // ceil(60/6) x one probe
    state.counters["ratio"] = batch / (rounds * single);  // 1.0: every slot always busy
    state.counters["failed_probes"] = failures;
    app::NodeProber::setConnector(nullptr);
    QMetaObject::invokeMethod(
        &onServerThread, [&] { listeners.clear(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
}

void BM_Probe60NodesTcp(benchmark::State& state) { probeNodes(state, false); }
void BM_Probe60NodesTls(benchmark::State& state) { probeNodes(state, true); }

BENCHMARK(BM_Probe60NodesTcp)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Probe60NodesTls)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
