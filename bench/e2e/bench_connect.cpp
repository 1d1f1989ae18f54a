// What a user waits for and what the tunnel costs, over the real processes:
// startOstrel to "STARTED" (host bridge, netextd, Sluiceway, the stand-in core)
// beside spawning and reaping a trivial process in the same run; and
// Sluiceway's resident memory while connected beside a trivial Qt core process.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QProcess>
#include <csignal>

#include "tests/e2e/e2e_host.h"
#include "tests/support/wait.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

void BM_StartOstrelToStarted(benchmark::State& state) {
    e2e::System system;
    e2e::Host host(system);
    const std::string config = e2e::tunnelConfig();
    // netextd is started on demand: the first connect of a session pays for it once.
    (void)host.call("getOstrelStatus");
    for (auto _ : state) {
        const std::size_t from = host.statuses().size();
        host.startOstrel(config);
        if (!host.waitForStatus("STARTED", from, 30s)) {
            state.SkipWithError("the tunnel did not come up");
            break;
        }
        state.PauseTiming();
        const std::size_t stopFrom = host.statuses().size();
        (void)host.call("stopOstrel");
        if (!host.waitForStatus("STOPPED", stopFrom, 30s)) state.SkipWithError("the tunnel did not stop");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartOstrelToStarted)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpawnAndReapTrivialProcess(benchmark::State& state) {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("posix_spawn failed");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_SpawnAndReapTrivialProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SluicewayResidentWhileConnected(benchmark::State& state) {
    e2e::System system;
    e2e::Host host(system);
    host.startOstrel(e2e::tunnelConfig());
    if (!host.waitForStatus("STARTED", 0, 30s)) return state.SkipWithError("the tunnel did not come up");
    // Let the relay's pulls and the core's start settle before reading.
    (void)testsupport::waitUntil([] { return false; }, 1500ms);
    const auto pid = host.extensionPid();
    std::optional<long> kb;
    for (auto _ : state) {
        kb = pid ? e2e::residentKb(*pid) : std::nullopt;
        benchmark::DoNotOptimize(kb);
    }
    if (!kb) return state.SkipWithError("no Sluiceway process");
    state.counters["VmRSS_kB"] = static_cast<double>(*kb);
    (void)host.call("stopOstrel");
    (void)host.waitForStatus("STOPPED", 0, 30s);
}
BENCHMARK(BM_SluicewayResidentWhileConnected)->Iterations(1)->UseRealTime();

void BM_TrivialQtCoreResident(benchmark::State& state) {
    QProcess trivial;
    trivial.start(TRIVIAL_QT_CORE_PATH, {});
    if (!trivial.waitForStarted() ||
        !testsupport::waitUntil([&] { return trivial.canReadLine() || trivial.waitForReadyRead(10); }, 10s))
        return state.SkipWithError("the trivial Qt process did not come up");
    std::optional<long> kb;
    for (auto _ : state) {
        kb = e2e::residentKb(static_cast<pid_t>(trivial.processId()));
        benchmark::DoNotOptimize(kb);
    }
    trivial.terminate();
    trivial.waitForFinished();
    if (!kb) return state.SkipWithError("no VmRSS");
    state.counters["VmRSS_kB"] = static_cast<double>(*kb);
}
BENCHMARK(BM_TrivialQtCoreResident)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
