#include "app/vpn/latency/server_latency_test.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSslSocket>
#include <algorithm>
#include <cctype>
#include <map>

#include "app/vpn/probe/node_prober.h"
#include "app/vpn/probe/probe_connector.h"
#include "app/vpn/probe/probe_scheduler.h"
#include "app/vpn/probe/step_race.h"
#include "base/async.h"
#include "kestrune/settings.h"

namespace app {

namespace {

std::string textOr(const base::Json& server, const char* key, std::string fallback) {
    auto it = server.find(key);
    if (it == server.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

// The measurement's one socket; the clean-up closes it in whatever state it is.
struct ConnectAttempt {
    std::unique_ptr<QSslSocket> socket;

    void cleanup() {
        if (!socket) return;
        QSslSocket* s = socket.release();
        s->abort();        // also cancels a pending name lookup or connection attempt
        s->deleteLater();  // the clean-up can run inside one of the socket's own signals
    }
};

QCoro::Task<std::optional<std::int64_t>> measureConnect(std::string host, CancelTokenPtr jobToken) {
    auto connector = NodeProber::connector();
    const std::int64_t startedAt = base::Timers::instance().monotonicMs();
    auto attempt = std::make_shared<ConnectAttempt>();
    auto abort = CancelToken::create();
    // The abort lands on the next turn of the event loop: a cancel of the caller's
    // token first takes every queued measurement of that caller out of the
    // scheduler, so that the slot this one frees cannot start one of them.
    // Abort before the clean-up, so that errors it provokes cannot decide the race.
    const auto abortId = jobToken->onCancel([attempt, abort] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [attempt, abort] {
                abort->cancel();
                attempt->cleanup();
            },
            Qt::QueuedConnection);
    });
    std::optional<std::int64_t> elapsed;
    try {
        auto step = StepRace::create();
        attempt->socket = connector->createSocket();
        QSslSocket* socket = attempt->socket.get();
        QObject::connect(socket, &QAbstractSocket::connected, socket, [step] { step->succeed(); });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [step] { step->fail(); });
        if (!abort->isCancelled()) connector->startConnection(*socket, host, kServerLatencyPort);
        const auto error = co_await raceStep(step, kServerConnectTimeout, abort);
        if (!error) elapsed = base::Timers::instance().monotonicMs() - startedAt;
    } catch (...) {
        elapsed.reset();
    }
    attempt->cleanup();
    jobToken->removeCallback(abortId);
    co_return elapsed;
}

QCoro::Task<void> measureServer(base::Json server, CancelTokenPtr token, ServerLatencyHandler onResult,
                                ProbeScheduler* scheduler) {
    const std::string host = serverProbeHost(server);
    std::optional<std::int64_t> result;
    if (!host.empty()) result = co_await probeServerLatency(host, token, scheduler);
    if (!token->isCancelled() && onResult) onResult(server, result);
}

}  // namespace

std::vector<base::Json> orderServersRoundRobin(const std::vector<base::Json>& servers) {
    std::vector<std::string> countries;
    std::map<std::string, std::vector<const base::Json*>> byCountry;
    for (const auto& server : servers) {
        const std::string country = server.is_object() ? textOr(server, "country", "") : std::string();
        auto& list = byCountry[country];
        if (list.empty()) countries.push_back(country);
        list.push_back(&server);
    }
    if (countries.size() <= 1) return servers;
    std::vector<base::Json> out;
    out.reserve(servers.size());
    for (std::size_t round = 0; out.size() < servers.size(); ++round) {
        for (const auto& country : countries) {
            const auto& list = byCountry[country];
            if (round < list.size()) out.push_back(*list[round]);
        }
    }
    return out;
}

std::string serverProbeHost(const base::Json& server) {
    if (!server.is_object()) return {};
    std::string zone = textOr(server, "zone", "");
    if (!zone.empty()) {
        for (auto& c : zone) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return zone + "." + settings::kServerDomain;
    }
    return textOr(server, "addr", "");
}

QCoro::Task<std::optional<std::int64_t>> probeServerLatency(std::string host, CancelTokenPtr token,
                                                            ProbeScheduler* scheduler) {
    if (host.empty()) co_return std::nullopt;
    if (!token) token = CancelToken::create();
    ProbeScheduler& queue = scheduler ? *scheduler : ProbeScheduler::shared();
    std::string key = "tcp|" + host + "|" + std::to_string(kServerLatencyPort);
    ProbeScheduler::Task<std::int64_t> task = [host](CancelTokenPtr jobToken) {
        return measureConnect(host, std::move(jobToken));
    };
    std::optional<std::int64_t> result;
    try {
        result = co_await queue.run<std::int64_t>(std::move(key), std::move(task), false, std::move(token));
    } catch (...) {
        result.reset();
    }
    co_return result;
}

QCoro::Task<void> probeServers(std::vector<base::Json> servers, CancelTokenPtr token,
                               ServerLatencyHandler onResult, ProbeScheduler* scheduler) {
    if (!token) token = CancelToken::create();
    std::vector<base::Shared<void>> all;
    // Started in round-robin order, so the scheduler runs the first of every country first.
    for (auto& server : orderServersRoundRobin(servers)) {
        all.emplace_back(measureServer(std::move(server), token, onResult, scheduler));
    }
    for (const auto& measurement : all) co_await measurement;
}

}  // namespace app
