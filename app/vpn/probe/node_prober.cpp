#include "app/vpn/probe/node_prober.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <cstdlib>

#include "app/vpn/probe/probe_connector.h"
#include "app/vpn/probe/probe_scheduler.h"
#include "app/vpn/probe/step_race.h"

namespace app {

namespace {

ProbeResult failure(const char* code) {
    ProbeResult r;
    r.error = code;
    return r;
}

// The probe's one socket; the clean-up closes it whatever state it is in.
struct ProbeSocket {
    std::unique_ptr<QSslSocket> socket;

    void cleanup() {
        if (!socket) return;
        QSslSocket* s = socket.release();
        s->abort();  // also cancels a pending name lookup or connection attempt
        // The clean-up can run inside one of the socket's own signals.
        s->deleteLater();
    }
};

QCoro::Task<std::optional<ProbeResult>> asOptional(QCoro::Task<ProbeResult> task) {
    co_return co_await std::move(task);
}

std::shared_ptr<ProbeConnector>& connectorSlot() {
    static auto* slot = new std::shared_ptr<ProbeConnector>(std::make_shared<ProbeConnector>());
    return *slot;
}

}  // namespace

LatencySample latencySampleOf(const ProbeResult& result) {
    if (result.latencyMs && result.tls != false) return {true, result.latencyMs};
    return {};
}

std::shared_ptr<ProbeConnector> NodeProber::connector() { return connectorSlot(); }

void NodeProber::setConnector(std::shared_ptr<ProbeConnector> connector) {
    connectorSlot() = connector ? std::move(connector) : std::make_shared<ProbeConnector>();
}

QCoro::Task<ProbeResult> NodeProber::probeNode(std::string server, std::int64_t port, CancelTokenPtr jobToken,
                                               std::vector<std::string> alpn,
                                               std::optional<std::string> serverName) {
    // A port past 65535 would wrap to another port: no such node can be reached.
    if (server.empty() || port < 1 || port > 65535) co_return failure("tcp_error");
    if (!jobToken) jobToken = CancelToken::create();
    auto connector = NodeProber::connector();
    const std::int64_t startedAt = base::Timers::instance().monotonicMs();
    auto probe = std::make_shared<ProbeSocket>();
    auto abort = CancelToken::create();
    // The abort is signalled before the clean-up, so that the socket errors the
    // clean-up provokes cannot decide the step first.
    const auto abortId = jobToken->onCancel([probe, abort] {
        abort->cancel();
        probe->cleanup();
    });

    ProbeResult result;
    try {
        auto tcp = StepRace::create();
        probe->socket = connector->createSocket();
        QSslSocket* socket = probe->socket.get();
        QObject::connect(socket, &QAbstractSocket::connected, socket, [tcp] { tcp->succeed(); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [tcp] { tcp->fail(); });
        if (!abort->isCancelled())
            connector->startConnection(*socket, server, static_cast<std::uint16_t>(port));
        const auto tcpError = co_await raceStep(tcp, kTcpTimeout, abort);
        if (tcpError) {
            result = failure(*tcpError == "timeout"   ? "tcp_timeout"
                             : *tcpError == "aborted" ? "aborted"
                                                      : "tcp_error");
        } else {
            result.latencyMs = base::Timers::instance().monotonicMs() - startedAt;
            if (serverName && !serverName->empty() && probe->socket) {
                auto tls = StepRace::create();
                auto config = socket->sslConfiguration();
                QList<QByteArray> protocols;
                for (const auto& name : alpn) protocols.append(QByteArray::fromStdString(name));
                config.setAllowedNextProtocols(protocols);
                socket->setSslConfiguration(config);
                socket->setPeerVerifyName(QString::fromStdString(*serverName));  // also the SNI name
                QObject::connect(socket, &QSslSocket::encrypted, socket, [tls] { tls->succeed(); });
                QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [tls] { tls->fail(); });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, [tls] { tls->fail(); });
                socket->startClientEncryption();
                const auto tlsError = co_await raceStep(tls, kTlsTimeout, abort);
                if (!tlsError) {
                    result.tls = true;
                } else if (*tlsError == "aborted") {
                    result = failure("aborted");
                } else {
                    result.tls = false;
                    result.error = *tlsError == "timeout" ? "tls_timeout" : "tls_error";
                }
            } else if (!probe->socket) {
                result = failure("aborted");
            }
        }
    } catch (...) {
        result = failure(jobToken->isCancelled() ? "aborted" : "tcp_error");
    }
    probe->cleanup();
    jobToken->removeCallback(abortId);
    co_return result;
}

QCoro::Task<ProbeResult> NodeProber::runNodeProbe(OutboundNode node, CancelTokenPtr jobToken) {
    const std::int64_t wallStart = base::Timers::instance().wallMs();
    const std::int64_t clockStart = base::Timers::instance().monotonicMs();
    auto result = co_await probeNode(node.server, node.serverPort, std::move(jobToken), node.alpn,
                                     node.probeServerName);
    const auto limit = std::chrono::duration_cast<base::Millis>(ProbeScheduler::kJobDeadline).count();
    const std::int64_t elapsed = base::Timers::instance().monotonicMs() - clockStart;
    const std::int64_t wallMoved = base::Timers::instance().wallMs() - wallStart;
    // The monotonic clock stops while the machine sleeps; the wall clock does not.
    if (elapsed > limit || std::llabs(wallMoved) > limit) co_return failure("aborted");
    co_return result;
}

std::string NodeProber::jobKey(const OutboundNode& node) {
    std::string key = "node|" + nodeKey(node) + "|";
    for (std::size_t i = 0; i < node.alpn.size(); ++i) {
        if (i) key += ",";
        key += node.alpn[i];
    }
    return key;
}

QCoro::Task<std::optional<ProbeResult>> NodeProber::scheduleNodeProbe(ProbeScheduler& scheduler,
                                                                      OutboundNode node, bool high,
                                                                      CancelTokenPtr token) {
    auto key = jobKey(node);
    ProbeScheduler::Task<ProbeResult> task =
        [node](CancelTokenPtr jobToken) -> QCoro::Task<std::optional<ProbeResult>> {
        return asOptional(runNodeProbe(node, std::move(jobToken)));
    };
    co_return co_await scheduler.run<ProbeResult>(std::move(key), std::move(task), high, std::move(token));
}

}  // namespace app
