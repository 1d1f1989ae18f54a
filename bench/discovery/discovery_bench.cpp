// What a start that has to run the whole discovery pipeline costs: wall time from
// the start of a run to the endpoint being settled, against the development
// backend on loopback, beside one probe of the winning endpoint in the same run
// (the floor the race of signpost, seed sources and candidates stands on).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>

#include "app/api/discovery/endpoint_discovery.h"
#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "base/log.h"
#include "platform/prefs/data_root.h"
#include "platform/prefs/default_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/system/connectivity_fake.h"
#include "tests/support/backend/backend_fixture.h"

namespace {

bool spinUntil(const std::function<bool()>& done, int limitMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

template <typename T>
std::optional<T> runTask(QCoro::Task<T> task) {
    base::Shared<T> shared(std::move(task));
    if (!spinUntil([&] { return shared.done(); })) return std::nullopt;
    return *shared.peek();
}

void settleBackground() {
    auto client = app::sharedHttpClient();
    spinUntil([&] { return client->inFlight() == 0; }, 5000);
}

void BM_DiscoveryToEndpointSettled(benchmark::State& state) {
    testsupport::DevBackend backend;
    for (const auto& name : testsupport::loopbackNames())
        app::mapHostForTests(name, "127.0.0.1", backend.port());
    QTemporaryDir data;
    platform::setDataRoot(data.path().toStdString());
    platform::setDefaultPreferenceStore(nullptr);
    platform::setConnectivitySource(std::make_shared<platform::FakeConnectivity>());

    double probeMsTotal = 0;
    for (auto _ : state) {
        base::LogCapture quiet;  // the network log's lines, kept off the report
        // Each iteration is a new process: no pooled connections, no cached endpoint.
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
        auto& nm = app::NetworkManager::instance();
        {
            base::Shared<void> load(app::loadDiscoveryState());
            spinUntil([&] { return load.done(); });
        }
        (void)nm.preferences()->setInteger(app::kAppOpenCountKey, 100);
        (void)nm.preferences()->remove(app::kApiEndpointKey);
        nm.setBaseUrl(std::nullopt);

        QElapsedTimer clock;
        clock.start();
        base::Shared<void> run(app::discoverEndpoint());
        if (!spinUntil([&] { return nm.baseUrl().has_value() || run.done(); })) {
            state.SkipWithError("discovery did not settle");
            break;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        spinUntil([&] { return run.done(); });
        if (!nm.baseUrl()) {
            state.SkipWithError("discovery found no endpoint");
            break;
        }
        settleBackground();

        // The floor: one cold probe of the winner.
        app::resetSharedHttpClient();
        const std::string winner = *nm.baseUrl();
        clock.restart();
        const auto verified = runTask(app::probeEndpoint(winner));
        probeMsTotal += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!verified || !*verified) {
            state.SkipWithError("the winner did not verify again");
            break;
        }
        settleBackground();
    }
    state.counters["winner_probe_ms"] = benchmark::Counter(probeMsTotal, benchmark::Counter::kAvgIterations);

    app::NetworkManager::resetInstance();
    app::resetSharedHttpClient();
    app::clearHostMappingForTests();
    platform::setConnectivitySource(nullptr);
    platform::setDefaultPreferenceStore(nullptr);
    platform::setDataRoot({});
}
BENCHMARK(BM_DiscoveryToEndpointSettled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
