// What a user waits for and what the tunnel costs, over the real processes:
//   - the real Kestrune's window (offscreen, driven by its driver socket): from
//     the orb's tap to the status card saying connected, through netextd,
//     Sluiceway and the stand-in core;
//   - startOstrel to "STARTED" from a host in this process;
// each beside its unavoidable part, a Qt process's spawn to its running event
// loop (what starting Sluiceway cannot avoid), timed in the same iterations;
// and Sluiceway's resident memory while connected beside a trivial Qt core process.
//
// Kestrune knows only the build's backend port: the bench holds /tmp/journey.lock,
// which the launch bench holds too. The journey test keeps apart only through
// ctest's resource lock: do not run it beside this bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <cstdio>

#include "platform/system/connectivity.h"
#include "tests/e2e/desktop_session.h"
#include "tests/e2e/e2e_host.h"
#include "tests/e2e/window_driver_client.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using base::Json;

// The floor: a trivial Qt core process from its spawn to its running event loop, in ms.
double qtProcessToEventLoopMs() {
    QProcess trivial;
    QElapsedTimer clock;
    clock.start();
    trivial.start(TRIVIAL_QT_CORE_PATH, {});
    double ms = -1;
    while (trivial.waitForReadyRead(10'000))
        if (trivial.canReadLine() && trivial.readLine().startsWith("ready")) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    trivial.terminate();
    trivial.waitForFinished();
    return ms;
}

void reportPair(benchmark::State& state, double ms, double floorMs, const char* what) {
    const double n = double(state.iterations());
    state.counters["ms"] = ms / n;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["ratio"] = ms / floorMs;
    std::printf("%s: %.1f ms beside the Qt process floor %.1f ms, ratio %.2f\n", what, ms / n, floorMs / n,
                ms / floorMs);
}

class Window {
public:
    explicit Window(e2e::DesktopSession& session) : driver_(session.dataFolder() / "driver.sock") {}
    e2e::WindowDriverClient& driver() { return driver_; }

    // The orb's status is App's TunnelStatus: 0 stopped, 2 started.
    int orbStatus() {
        const Json status = driver_.get("status-orb", {"status"}).value("status", Json());
        return status.is_number_integer() ? status.get<int>() : -1;
    }
    std::string chip() { return driver_.get("dashboard-status-chip-text").value("text", ""); }
    // Enabled is not enough: a modal pop-up over the orb takes the press.
    bool tappable() {
        const Json item = driver_.get("status-orb-tap");
        return item.value("visible", false) && item.value("enabled", false) && !noticeShown();
    }
    bool noticeShown() { return driver_.visible("notice-popup-dialog"); }
    bool connected() { return orbStatus() == 2 && chip() == "CONNECTED"; }
    bool stopped() { return orbStatus() == 0 && chip() == "STOPPED"; }

private:
    e2e::WindowDriverClient driver_;
};

// Polls the window without pause until `done` holds; false after `limit`.
bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline)
        if (done()) return true;
    return false;
}

// Kestrune asks the system's connectivity source before it connects and, finding only
// loopback (a network namespace of its own, a sandbox), says there is no network: the
// orb could never come up. The same source, asked here, ends the run at once instead.
bool seesANetwork() {
    const platform::ConnectionList kinds = platform::SystemConnectivity().currentConnections();
    return !kinds.ok() ||
           std::any_of(kinds.value().begin(), kinds.value().end(),
                       [](platform::ConnectionKind kind) { return kind != platform::ConnectionKind::none; });
}

void BM_OrbTapToConnected(benchmark::State& state) {
    if (!seesANetwork()) {
        const char* why =
            "Kestrune would see no network: the orb bench needs an interface other than loopback that is up, "
            "running and has an address (this network namespace has only loopback)";
        std::fprintf(stderr, "%s\n", why);
        return state.SkipWithError(why);
    }
    e2e::DesktopSession session(e2e::DesktopSession::Display::Offscreen);
    if (!session.startKestrune()) return state.SkipWithError("cannot start Kestrune");
    Window window(session);
    if (!testsupport::waitUntil([&] { return window.driver().connect(); }, 60s))
        return state.SkipWithError("no driver socket");
    if (!pollUntil(
            [&] {
                return window.driver().visible("page-dashboard") &&
                       !window.driver().visible("page-landing") && window.stopped();
            },
            60s))
        return state.SkipWithError("no dashboard with its orb");
    // A new user's unread notices open a modal pop-up over the orb, as in the
    // journey, sometimes in the dashboard's first frames: close it before the
    // first tap.
    if (pollUntil([&] { return window.noticeShown(); }, 30s) &&
        !(window.driver().click("notice-popup-close-button") &&
          pollUntil([&] { return !window.noticeShown(); }, 30s)))
        return state.SkipWithError("the notice pop-up did not close");
    if (!pollUntil([&] { return window.tappable() && window.stopped(); }, 30s))
        return state.SkipWithError("the orb cannot be tapped");
    // The first connect of a session also starts netextd, which a system keeps running.
    const auto roundTrip = [&](double* ms) {
        QElapsedTimer clock;
        clock.start();
        if (!window.driver().click("status-orb-tap") || !pollUntil([&] { return window.connected(); }, 60s))
            return false;
        if (ms) *ms = double(clock.nsecsElapsed()) / 1e6;
        return pollUntil([&] { return window.tappable(); }, 10s) && window.driver().click("status-orb-tap") &&
               pollUntil([&] { return window.stopped() && window.tappable(); }, 60s);
    };
    double first = 0;
    if (!roundTrip(&first)) return state.SkipWithError("the first connect did not come up and down");
    double sum = 0, floorSum = 0;
    for (auto _ : state) {
        const double floor = qtProcessToEventLoopMs();
        double ms = 0;
        if (floor < 0 || !roundTrip(&ms)) return state.SkipWithError("a connect did not come up and down");
        state.SetIterationTime(ms / 1e3);
        sum += ms;
        floorSum += floor;
    }
    state.counters["first_connect_ms"] = first;
    reportPair(state, sum, floorSum, "orb tap to connected");
    window.driver().close();
    session.waitForKestruneExit(20s);
}
BENCHMARK(BM_OrbTapToConnected)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartOstrelToStarted(benchmark::State& state) {
    e2e::System system;
    e2e::Host host(system);
    const std::string config = e2e::tunnelConfig();
    // netextd is started on demand: the first connect of a session pays for it once.
    (void)host.call("getOstrelStatus");
    double sum = 0, floorSum = 0;
    for (auto _ : state) {
        const double floor = qtProcessToEventLoopMs();
        const std::size_t from = host.statuses().size();
        QElapsedTimer clock;
        clock.start();
        host.startOstrel(config);
        if (floor < 0 || !host.waitForStatus("STARTED", from, 30s))
            return state.SkipWithError("the tunnel did not come up");
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        sum += ms;
        floorSum += floor;
        const std::size_t stopFrom = host.statuses().size();
        (void)host.call("stopOstrel");
        if (!host.waitForStatus("STOPPED", stopFrom, 30s))
            return state.SkipWithError("the tunnel did not stop");
    }
    reportPair(state, sum, floorSum, "startOstrel to STARTED");
}
BENCHMARK(BM_StartOstrelToStarted)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    const int lock = ::open("/tmp/journey.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        std::perror("/tmp/journey.lock");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
