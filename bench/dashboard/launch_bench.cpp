// The real Kestrune launched as a user launches it (the offscreen platform, a
// fresh user per run, the development backend started here), in alternating
// turns with its two floors, loaded by QQmlApplicationEngine: an empty Qt Quick
// Window, and an ApplicationWindow of Qt Quick Controls (Basic) with a StackView
// and one page of labels and buttons:
//   - a fresh user, from the spawn to the landing page's first frame;
//   - the same user again, signed in and cached, to the dashboard's first frame,
//     less the 500 ms exit animation the landing page must play;
//   - the resident memory (RSS and PSS) of that warm process on the dashboard;
//   - the processor time each had used by its mark (all its threads), which a
//     busy machine moves far less than the wall time.
// The times are read from Kestrune's own start-up marks in its output.
//
//   ./bench_dashboard_launch [--benchmark_repetitions=N]
//
// Kestrune knows only the build's backend port: the bench holds the same lock
// as the journey test (/tmp/journey.lock) while it runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/desktop_session.h"
#include "tests/e2e/window_driver_client.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The landing page's exit animation, which a warm start must play before the dashboard.
constexpr double kLandingExitMs = 500;
// How long the dashboard runs before its memory is read: its first loads and probes.
constexpr auto kSettle = 3s;

std::string readFrom(const fs::path& path, std::size_t offset) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(std::streamoff(offset));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls `log` from `offset` every millisecond until a line holds `marker`; the
// time it was seen, nullopt after `limit` or when `alive` turns false.
std::optional<Clock::time_point> waitForLine(const fs::path& log, std::size_t offset,
                                             const std::string& marker, const std::function<bool()>& alive,
                                             std::chrono::milliseconds limit = 60s) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (readFrom(log, offset).find(marker) != std::string::npos) return Clock::now();
        if (!alive()) return std::nullopt;
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Memory {
    long rssKb = -1;
    long pssKb = -1;
};

long fieldKb(const fs::path& file, const std::string& field) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(field)) return std::stol(line.substr(field.size()));
    return -1;
}

// The processor time the process's threads have had so far (the scheduler's own
// count, in ns): on a busy machine it moves far less than the wall time does.
double cpuMsOf(pid_t pid) {
    double ns = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double run = 0;
        if (in >> run) ns += run;
    }
    return ns / 1e6;
}

Memory memoryOf(pid_t pid) {
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    return {fieldKb(proc / "status", "VmRSS:"), fieldKb(proc / "smaps_rollup", "Pss:")};
}

// One launch of a floor program: the time to its first frame and, after the
// same settling time as Kestrune's, its memory.
struct FloorRun {
    double ms = -1;
    double cpuMs = -1;
    Memory memory;
};

std::optional<FloorRun> runFloor(std::string exe, int width, int height) {
    QTemporaryDir dir;
    const std::string log = (fs::path(dir.path().toStdString()) / "floor.log").string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("QT_QPA_PLATFORM=")) env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string w = std::to_string(width), h = std::to_string(height);
    char* argv[] = {exe.data(), w.data(), h.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const auto start = Clock::now();
    const int rc = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;
    const auto alive = [pid] { return ::waitpid(pid, nullptr, WNOHANG) == 0; };
    const auto frame = waitForLine(log, 0, "frame", alive);
    std::optional<FloorRun> run;
    if (frame) {
        const double cpuMs = cpuMsOf(pid);
        std::this_thread::sleep_for(kSettle);
        run = FloorRun{msBetween(start, *frame), cpuMs, memoryOf(pid)};
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return run;
}

// "+N ms  <label>" of Kestrune's start-up marks, counted from App's start.
std::optional<double> markMs(const std::string& text, const std::string& label) {
    const auto at = text.find("ms  " + label);
    if (at == std::string::npos) return std::nullopt;
    const auto plus = text.rfind('+', at);
    if (plus == std::string::npos) return std::nullopt;
    return std::stod(text.substr(plus + 1, at - plus - 1));
}

struct KestruneRun {
    double ms = -1;          // spawn to the mark
    double sinceAppMs = -1;  // App's start to the mark, from Kestrune's own trace
    double cpuMs = -1;       // processor time when the mark was seen
    Memory memory;
    int width = 0, height = 0;
};

// Starts Kestrune in `session` and times it to `label` among its start-up marks;
// then waits (untimed) for `thenLabel` when given, reads its memory after kSettle
// when asked, and quits it.
std::optional<KestruneRun> runKestrune(e2e::DesktopSession& session, const std::string& label,
                                       const std::string& thenLabel, bool settleAndMeasure,
                                       std::string* error) {
    std::error_code ec;
    const std::size_t offset =
        fs::exists(session.kestruneLog(), ec) ? fs::file_size(session.kestruneLog()) : 0;
    const auto start = Clock::now();
    if (!session.startKestrune()) {
        *error = "cannot start Kestrune";
        return std::nullopt;
    }
    const auto running = [&] { return session.kestruneRunning(); };
    const auto seen = waitForLine(session.kestruneLog(), offset, "ms  " + label, running);
    const double cpuMs = seen ? cpuMsOf(session.kestrunePid()) : -1;
    if (!seen ||
        (!thenLabel.empty() && !waitForLine(session.kestruneLog(), offset, "ms  " + thenLabel, running))) {
        *error = "no \"" + (seen ? thenLabel : label) + "\" from Kestrune: " + session.describeStatus() +
                 "\n" + session.kestruneOutput(3000);
        return std::nullopt;
    }
    KestruneRun run;
    run.ms = msBetween(start, *seen);
    run.cpuMs = cpuMs;
    run.sinceAppMs = markMs(readFrom(session.kestruneLog(), offset), label).value_or(-1);
    if (settleAndMeasure) {
        std::this_thread::sleep_for(kSettle);
        run.memory = memoryOf(session.kestrunePid());
    }
    e2e::WindowDriverClient driver(session.dataFolder() / "driver.sock");
    if (!driver.connect()) {
        *error = "no driver socket";
        return std::nullopt;
    }
    const QTemporaryDir shots;
    const base::Json shot = driver.request(
        {{"op", "screenshot"}, {"path", (fs::path(shots.path().toStdString()) / "w.png").string()}});
    run.width = shot.value("width", 0);
    run.height = shot.value("height", 0);
    // Quits as by the close button, so that what it stored is there for the next start.
    driver.close();
    if (!session.waitForKestruneExit(20s)) {
        *error = "Kestrune did not quit";
        return std::nullopt;
    }
    return run;
}

// The sums of one floor's launches and of Kestrune's figures beside them.
struct FloorSums {
    double ms = 0, cpuMs = 0, rss = 0, pss = 0;
    void add(const FloorRun& run) {
        ms += run.ms;
        cpuMs += run.cpuMs;
        rss += static_cast<double>(run.memory.rssKb);
        pss += static_cast<double>(run.memory.pssKb);
    }
};

struct Sums {
    double n = 0;
    FloorSums empty, controls;
    double landingMs = 0, landingSinceAppMs = 0, warmMs = 0, warmSinceAppMs = 0;
    double landingCpuMs = 0, warmCpuMs = 0;
    double rss = 0, pss = 0;
};

// A row of the table: Kestrune's figure, then each floor with the ratio to it.
void printRow(const char* figure, double value, double emptyFloor, double controlsFloor) {
    std::printf("%-46s %9.0f %9.0f %6.2f %9.0f %6.2f\n", figure, value, emptyFloor, value / emptyFloor,
                controlsFloor, value / controlsFloor);
}

void BM_LaunchBesideTheFloors(benchmark::State& state) {
    Sums sum;
    for (auto _ : state) {
        std::string error;
        // A fresh user: the landing page, then (untimed) on to the dashboard, which signs the guest in.
        e2e::DesktopSession session(e2e::DesktopSession::Display::Offscreen);
        const auto fresh =
            runKestrune(session, "landing first frame", "dashboard first frame", false, &error);
        if (!fresh) return state.SkipWithError(error.c_str());
        const auto empty1 = runFloor(EMPTY_WINDOW_PATH, fresh->width, fresh->height);
        const auto controls1 = runFloor(CONTROLS_WINDOW_PATH, fresh->width, fresh->height);
        // The same user again, signed in and cached: what every later start sees.
        const auto warm = runKestrune(session, "dashboard first frame", "", true, &error);
        if (!warm) return state.SkipWithError(error.c_str());
        const auto controls2 = runFloor(CONTROLS_WINDOW_PATH, fresh->width, fresh->height);
        const auto empty2 = runFloor(EMPTY_WINDOW_PATH, fresh->width, fresh->height);
        if (!empty1 || !empty2 || !controls1 || !controls2)
            return state.SkipWithError("a floor program drew no frame");
        state.SetIterationTime(fresh->ms / 1e3);
        sum.n += 2;
        sum.empty.add(*empty1);
        sum.empty.add(*empty2);
        sum.controls.add(*controls1);
        sum.controls.add(*controls2);
        sum.landingMs += 2 * fresh->ms;
        sum.landingSinceAppMs += 2 * fresh->sinceAppMs;
        sum.landingCpuMs += 2 * fresh->cpuMs;
        sum.warmCpuMs += 2 * warm->cpuMs;
        sum.warmMs += 2 * (warm->ms - kLandingExitMs);
        sum.warmSinceAppMs += 2 * (warm->sinceAppMs - kLandingExitMs);
        sum.rss += static_cast<double>(2 * warm->memory.rssKb);
        sum.pss += static_cast<double>(2 * warm->memory.pssKb);
    }
    if (sum.n == 0) return;
    const auto avg = [&](double v) { return v / sum.n; };
    state.counters["floor_ms"] = avg(sum.empty.ms);
    state.counters["controls_floor_ms"] = avg(sum.controls.ms);
    state.counters["landing_ms"] = avg(sum.landingMs);
    state.counters["landing_ratio"] = sum.landingMs / sum.empty.ms;
    state.counters["landing_controls_ratio"] = sum.landingMs / sum.controls.ms;
    state.counters["warm_ms"] = avg(sum.warmMs);
    state.counters["warm_ratio"] = sum.warmMs / sum.empty.ms;
    state.counters["warm_controls_ratio"] = sum.warmMs / sum.controls.ms;
    state.counters["floor_cpu_ms"] = avg(sum.empty.cpuMs);
    state.counters["controls_floor_cpu_ms"] = avg(sum.controls.cpuMs);
    state.counters["landing_cpu_ms"] = avg(sum.landingCpuMs);
    state.counters["warm_cpu_ms"] = avg(sum.warmCpuMs);
    state.counters["floor_rss_kB"] = avg(sum.empty.rss);
    state.counters["controls_floor_rss_kB"] = avg(sum.controls.rss);
    state.counters["rss_kB"] = avg(sum.rss);
    state.counters["rss_ratio"] = sum.rss / sum.empty.rss;
    state.counters["rss_controls_ratio"] = sum.rss / sum.controls.rss;
    state.counters["floor_pss_kB"] = avg(sum.empty.pss);
    state.counters["controls_floor_pss_kB"] = avg(sum.controls.pss);
    state.counters["pss_kB"] = avg(sum.pss);
    state.counters["pss_ratio"] = sum.pss / sum.empty.pss;
    state.counters["pss_controls_ratio"] = sum.pss / sum.controls.pss;
    std::printf("\n%-46s %9s %9s %6s %9s %6s\n", "figure", "Kestrune", "empty", "ratio", "Controls", "ratio");
    printRow("fresh start to landing first frame (ms)", avg(sum.landingMs), avg(sum.empty.ms),
             avg(sum.controls.ms));
    std::printf("%-46s %9.0f\n", "  of which after App's start (ms)", avg(sum.landingSinceAppMs));
    printRow("warm start to dashboard, less 500 ms exit (ms)", avg(sum.warmMs), avg(sum.empty.ms),
             avg(sum.controls.ms));
    std::printf("%-46s %9.0f\n", "  of which after App's start (ms)", avg(sum.warmSinceAppMs));
    printRow("processor time to landing first frame (ms)", avg(sum.landingCpuMs), avg(sum.empty.cpuMs),
             avg(sum.controls.cpuMs));
    printRow("processor time to dashboard first frame (ms)", avg(sum.warmCpuMs), avg(sum.empty.cpuMs),
             avg(sum.controls.cpuMs));
    printRow("RSS on the dashboard (kB)", avg(sum.rss), avg(sum.empty.rss), avg(sum.controls.rss));
    printRow("PSS on the dashboard (kB)", avg(sum.pss), avg(sum.empty.pss), avg(sum.controls.pss));
    std::printf("\n");
}
BENCHMARK(BM_LaunchBesideTheFloors)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const int lock = ::open("/tmp/journey.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        std::perror("/tmp/journey.lock");
        return 1;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
