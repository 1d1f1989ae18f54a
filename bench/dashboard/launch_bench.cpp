// Launch to first frame, each run in a fresh process: an empty Qt Quick window,
// App's root up to its landing page, and a warm start that opens "/dashboard"
// at once. The child reports the resident memory once its frame is drawn.
//
//   ./bench_dashboard_launch                       # all three, side by side
//   ./bench_dashboard_launch --child=dashboard     # one child by hand
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/entry/app_composition.h"
#include "app/foundation/startup_trace.h"
#include "app/foundation/ui/app_root.h"
#include "app/foundation/ui/app_router.h"
#include "app/vpn/channel/ostrel_channel.h"
#include "platform/prefs/preference_store.h"
#include "platform/toolkit/engine.h"
#include "tests/support/host/fake_host.h"

namespace {

long residentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

// Prints "frame <rss kB>" and quits once `ready` holds after a drawn frame.
void reportAfterFrame(QQuickWindow* window, std::function<bool()> ready) {
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, ready] {
        if (!ready()) {
            window->update();
            return;
        }
        std::printf("frame %ld\n", residentKb());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

bool hasShownItem(QQuickItem* from, const QString& name) {
    if (!from) return false;
    if (from->objectName() == name && from->isVisible()) return true;
    for (QQuickItem* child : from->childItems())
        if (hasShownItem(child, name)) return true;
    return false;
}

int runEmpty(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setColor(Qt::black);
    view.resize(1061, 900);
    reportAfterFrame(&view, [] { return true; });
    view.show();
    return QGuiApplication::exec();
}

int runApp(int argc, char** argv, bool warmDashboard) {
    QGuiApplication app(argc, argv);
    app::resetStartupTrace();
    QTemporaryDir dir;
    auto store =
        platform::PreferenceStore::open(std::filesystem::path(dir.path().toStdString()) / "prefs.db");
    if (!store.ok()) return 2;
    platform::toolkit::Engine engine(platform::toolkit::Engine::Mode::Windowed);
    testsupport::FakeHost host(engine.messenger());
    engine.view()->resize(1061, 900);
    engine.view()->show();
    app::AppCompositionOptions options;
    options.openStore = [s = store.value()] {
        return base::Result<std::shared_ptr<platform::PreferenceStore>>(s);
    };
    options.systemLocales = {"en-AU"};
    app::AppComposition composed(&engine, std::move(options));
    auto root = composed.show();
    if (!root.ok()) return 3;
    QQuickWindow* window = engine.view();
    if (warmDashboard) {
        // A warm start leaves for the dashboard at once.
        root.value()->router()->go("/dashboard");
        reportAfterFrame(
            window, [] { return app::StartupTrace::instance().marks().count("dashboard first frame") > 0; });
    } else {
        reportAfterFrame(window, [window] { return hasShownItem(window->contentItem(), "page-landing"); });
    }
    const int code = QGuiApplication::exec();
    app::OstrelChannel::reset();
    return code;
}

// One launch of this program as `mode`: the wall time until it printed its frame line.
void launch(benchmark::State& state, const char* mode) {
    long rss = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QString("--child=") + mode});
        bool seen = false;
        while (!seen && child.waitForReadyRead(30'000)) {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine();
                if (line.startsWith("frame ")) {
                    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
                    rss = line.mid(6).trimmed().toLong();
                    seen = true;
                }
            }
        }
        child.waitForFinished(10'000);
        if (!seen) {
            state.SkipWithError("the child drew no frame");
            return;
        }
    }
    state.counters["rss_kB"] = static_cast<double>(rss);
}

void BM_EmptyQuickWindow(benchmark::State& state) { launch(state, "empty"); }
void BM_LandingFirstFrame(benchmark::State& state) { launch(state, "landing"); }
void BM_WarmDashboardFirstFrame(benchmark::State& state) { launch(state, "dashboard"); }
BENCHMARK(BM_EmptyQuickWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LandingFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WarmDashboardFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child=empty") == 0) return runEmpty(argc, argv);
        if (std::strcmp(argv[i], "--child=landing") == 0) return runApp(argc, argv, false);
        if (std::strcmp(argv[i], "--child=dashboard") == 0) return runApp(argc, argv, true);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
