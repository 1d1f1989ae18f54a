// The long-list pages of the real App, composed in the real window on the
// offscreen platform, each against a development backend (its own process on
// loopback) whose list routes answer 5 or N generated entries. In alternating
// pairs (5, N, 5, N, ...), each opening on a fresh App and preference store:
//   - the time from the tap (the push, or the tab or ticket tapped) to the first
//     swapped frame that shows a row of the list;
//   - the mean frame time of 20 wheel steps sent to the list, each frame timed
//     from the window's frameSwapped, the window kept drawing (a list of 5 that
//     fits does not move: its frames are the page's own);
//   - the resident memory the opening added (RSS from /proc/self/statm, the
//     allocator's free memory given back before the first reading).
// Then 100,000 notices with the window kept drawing, so that any block of the
// UI thread shows as a long frame: the longest frame while showing and scrolling.
//
//   ./bench_lists [--rounds R] [--entries N] [--huge N] [--huge-limit-mb M] [--only WORD]
//
// --huge 0 leaves the 100,000 case out; --huge-limit-mb ends the run (with its
// row marked over) once the process holds that much, so a page that builds
// every row cannot take the machine's memory.
#include <httplib.h>
#include <malloc.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/api/network_manager.h"
#include "app/api/pooled_http_client.h"
#include "app/api/root_client.h"
#include "app/api/service/api_service.h"
#include "app/entry/app_composition.h"
#include "app/foundation/ui/app_router.h"
#include "app/screens/dashboard/motion_settings.h"
#include "app/screens/landing/landing_services.h"
#include "base/json.h"
#include "platform/prefs/preference_store.h"
#include "platform/toolkit/engine.h"
#include "tests/support/backend/backend_fixture.h"
#include "tests/support/backend/backend_process.h"
#include "tests/support/composed_app.h"
#include "tests/support/quick_items.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::onScreen;
using testsupport::waitUntil;

constexpr int kWheelSteps = 20;
constexpr double kShowRatioGoal = 1.5;
constexpr double kScrollRatioGoal = 1.5;
constexpr double kAddedMbGoal = 15;
constexpr double kHugeFrameGoalMs = 100;
// A page that has not shown its list by then is reported as not shown.
constexpr auto kShowLimit = 60s;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The landing page stays still: each opening starts on the profile tab.
class IdleLanding : public app::LandingServices {
public:
    bool hasProvider() const override { return true; }
    bool hasRestoredSession() const override { return true; }
    bool isEndpointUnavailable() const override { return false; }
    bool hasSession() const override { return true; }
    QCoro::Task<void> startLandingSequence() override { co_await base::sleepFor(std::chrono::hours(24)); }
    QCoro::Task<void> forceStartupSequence() override { co_return; }
    QCoro::Task<bool> checkAuthStatus(bool) override { co_return true; }
    QCoro::Task<bool> createGuestAccount() override { co_return false; }
    QCoro::Task<void> loadShopData() override { co_return; }
};

// A backend answering `entries` entries on every list, and a user signed in on it.
struct ListBackend {
    int entries;
    testsupport::BackendProcess process;
    std::string token, userId;

    explicit ListBackend(int n) : entries(n), process(0, {"--bulk-entries", std::to_string(n)}) {
        auto client = testsupport::httpsClient(devbackend::apiHost("dev"), process.port());
        const base::Json body{{"username", "benchuser1"},
                              {"password", "bench-password"},
                              {"serial", "bench-lists-device"},
                              {"name", "Bench"},
                              {"system", "Linux"}};
        auto res = client->Post("/v1/auth/register", base::dumpJson(body), "application/json");
        if (!res) throw std::runtime_error("the backend did not answer");
        auto answer = base::parseJson(res->body);
        if (!answer.ok() || !answer.value()["data"].is_object())
            throw std::runtime_error("no account on the backend: " + res->body);
        token = answer.value()["data"]["token"].get<std::string>();
        userId = answer.value()["data"]["id"].get<std::string>();
    }

    // App's HTTP layer and session pointed at this backend.
    void attach() const {
        app::RootClient::resetInstance();
        app::NetworkManager::resetInstance();
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
        for (const auto& name : testsupport::loopbackNames())
            app::mapHostForTests(name, "127.0.0.1", process.port());
        app::NetworkManager::instance().setBaseUrl("https://" + devbackend::apiHost("dev") + ":" +
                                                   std::to_string(process.port()) + "/v1");
        app::RootClient::instance().setRoomId();
        app::ApiService::resetInstance();
        app::ApiService::instance().setSessionToken(token);
        app::ApiService::instance().setCurrentUser(base::Json{{"id", userId}, {"uuid", "uuid-" + userId}});
    }
};

// The window's frames: each swap's time, and the first swap of a frame whose
// scene was synchronised while `shows` held. Kept drawing, it asks for the next
// frame at each swap, as a running animation would.
class FrameWatch {
public:
    FrameWatch(QQuickWindow* window, std::function<bool()> shows, bool keepDrawing)
        : window_(window), shows_(std::move(shows)) {
        animating_ = QObject::connect(
            window, &QQuickWindow::afterAnimating, window,
            [this] { showsAtSync_ = !shown_ && shows_ && shows_(); }, Qt::DirectConnection);
        swapped_ = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this, keepDrawing] {
                const auto now = Clock::now();
                {
                    std::lock_guard lock(mutex_);
                    swaps_.push_back(now);
                    if (showsAtSync_ && !shown_) {
                        shownAt_ = now;
                        shown_ = true;
                    }
                }
                if (keepDrawing) QMetaObject::invokeMethod(window_, "update", Qt::QueuedConnection);
            },
            Qt::DirectConnection);
        window->update();
    }
    ~FrameWatch() {
        QObject::disconnect(animating_);
        QObject::disconnect(swapped_);
    }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool shown() const { return shown_; }
    Clock::time_point shownAt() const {
        std::lock_guard lock(mutex_);
        return shownAt_;
    }
    std::size_t swapCount() const {
        std::lock_guard lock(mutex_);
        return swaps_.size();
    }
    std::vector<Clock::time_point> swaps() const {
        std::lock_guard lock(mutex_);
        return swaps_;
    }

private:
    QQuickWindow* window_;
    std::function<bool()> shows_;
    QMetaObject::Connection animating_, swapped_;
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> swaps_;
    Clock::time_point shownAt_;
    std::atomic<bool> showsAtSync_{false}, shown_{false};
};

// The frame times of a stretch of continuous drawing: each swap less the one
// before it, the first less `from`; swaps after `to` are left out.
std::vector<double> frameTimes(const std::vector<Clock::time_point>& swaps, Clock::time_point from,
                               Clock::time_point to) {
    std::vector<double> out;
    Clock::time_point previous = from;
    for (const auto& swap : swaps) {
        if (swap <= from || swap > to) continue;
        out.push_back(msBetween(previous, swap));
        previous = swap;
    }
    return out;
}

struct Page {
    const char* label;
    const char* location;  // pushed over the profile tab
    // Empty: the push is the tap. Else, once `tapReady` shows on the page, what its
    // tap runs: `method`(`arg`) of the page's model `model`.
    const char* tapReady;
    const char* model;
    const char* method;
    int arg;
    const char* listName;   // the list, a Flickable
    const char* rowPrefix;  // a row's objectName is this and digits (the generated ids)
};

constexpr Page kPages[] = {
    {"notices", "/notices", "", "", "", 0, "notice-list", "notice-card-bulk-"},
    {"order history", "/order", "", "", "", 0, "order-list", "order-card-ord_bulk_"},
    {"wallet transactions", "/wallet", "", "", "", 0, "wallet-transactions", "wallet-transaction-tx_bulk_"},
    {"support tickets", "/support", "", "", "", 0, "support-ticket-list", "support-ticket-"},
    {"support conversation", "/support", "support-ticket-700000", "support-page-model", "openTicketAt", 0,
     "support-messages", "support-message-"},
    {"devices", "/device", "", "", "", 0, "devices-list", "device-card-"},
    {"referral downline", "/referral", "referral-tab-2", "referral-page-model", "selectTab", 2,
     "referral-downline", "referral-downline-row-"},
    {"commission history", "/referral", "referral-tab-3", "referral-page-model", "selectTab", 3,
     "referral-earnings", "referral-record-"},
};

// The first row under `from` (itself left out): an objectName of `prefix` and digits.
QQuickItem* findRow(QQuickItem* from, const QString& prefix) {
    if (!from) return nullptr;
    for (QQuickItem* child : from->childItems()) {
        const QString name = child->objectName();
        if (name.size() > prefix.size() && name.startsWith(prefix) &&
            std::all_of(name.begin() + prefix.size(), name.end(), [](QChar c) { return c.isDigit(); }))
            return child;
        if (QQuickItem* found = findRow(child, prefix)) return found;
    }
    return nullptr;
}

// A page's model: a plain object of that name held by an item under `from`.
QObject* findModel(QQuickItem* from, const char* name) {
    if (!from) return nullptr;
    if (QObject* found = from->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return found;
    for (QQuickItem* child : from->childItems())
        if (QObject* found = findModel(child, name)) return found;
    return nullptr;
}

struct Measure {
    bool ok = false;
    std::string why;
    double showMs = 0, frameMs = 0, longestShowMs = 0, longestScrollMs = 0, addedMb = 0;
    bool scrolled = false;
};

// One opening of `page` on a fresh App against `backend`.
class Opening {
public:
    Opening(const ListBackend& backend, const Page& page, bool keepDrawing)
        : page_(page), keepDrawing_(keepDrawing) {
        backend.attach();
        auto opened =
            platform::PreferenceStore::open(std::filesystem::path(dir_.path().toStdString()) / "p.db");
        if (!opened.ok()) throw std::runtime_error("no preference store: " + opened.error());
        engine_ = std::make_unique<platform::toolkit::Engine>(platform::toolkit::Engine::Mode::Windowed);
        engine_->view()->resize(420, 860);
        engine_->view()->show();
        app::AppCompositionOptions options;
        options.wrapLandingServices =
            [](const std::shared_ptr<app::LandingServices>&) -> std::shared_ptr<app::LandingServices> {
            return std::make_shared<IdleLanding>();
        };
        composed_ = testsupport::composeShownApp(*engine_, opened.value(), std::move(options));
        if (!composed_) throw std::runtime_error("App was not shown");
        composed_->router()->go("/profile");
    }
    ~Opening() {
        settle();
        composed_.reset();
        engine_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

    Measure run() {
        Measure m;
        settle();
        QObject* model = nullptr;
        if (*page_.tapReady) {
            composed_->router()->push(page_.location);
            if (!waitUntil([&] { return tappable(item(page_.tapReady)); }, kShowLimit))
                return fail(m, "the page did not show");
            settle();
            model = findModel(window()->contentItem(), page_.model);
            if (!model) return fail(m, "the page has no model");
        }
        testsupport::nextFrame(window());
        malloc_trim(0);
        const double before = residentMb();

        QPointer<QQuickItem> list;
        const auto shows = [&] {
            if (!onScreen(list)) list = testsupport::findShownItem(window()->contentItem(), page_.listName);
            return onScreen(list) && onScreen(findRow(list, page_.rowPrefix));
        };
        auto watch = std::make_unique<FrameWatch>(window(), shows, keepDrawing_);
        const auto tapped = Clock::now();
        if (model) {
            QMetaObject::invokeMethod(model, page_.method, Q_ARG(int, page_.arg));
        } else {
            composed_->router()->push(page_.location);
        }
        if (!waitUntil([&] { return watch->shown(); }, kShowLimit)) {
            // The frame still being waited for counts as one so far.
            for (double f : frameTimes(watch->swaps(), tapped, Clock::now()))
                m.longestShowMs = std::max(m.longestShowMs, f);
            const auto swaps = watch->swaps();
            m.longestShowMs =
                std::max(m.longestShowMs,
                         msBetween(swaps.empty() ? tapped : std::max(tapped, swaps.back()), Clock::now()));
            return fail(m, "the list did not show within 60 s");
        }
        m.showMs = msBetween(tapped, watch->shownAt());
        for (double f : frameTimes(watch->swaps(), tapped, watch->shownAt()))
            m.longestShowMs = std::max(m.longestShowMs, f);
        watch.reset();  // the memory is read with the window at rest
        settle();
        m.addedMb = residentMb() - before;

        if (const char* why = scroll(list, m)) return fail(m, why);
        m.ok = true;
        return m;
    }

private:
    QQuickWindow* window() { return engine_->view(); }
    QQuickItem* item(const char* name) { return testsupport::findShownItem(window()->contentItem(), name); }

    // On screen with its centre in the window (the page has slid in).
    bool tappable(QQuickItem* target) {
        if (!onScreen(target)) return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        return centre.x() >= 0 && centre.y() >= 0 && centre.x() < window()->width() &&
               centre.y() < window()->height();
    }

    // No request on the wire and the frame after it drawn.
    void settle() {
        for (int calm = 0; calm < 3;) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (app::sharedHttpClient()->inFlight() == 0) {
                ++calm;
                continue;
            }
            calm = 0;
            waitUntil([] { return app::sharedHttpClient()->inFlight() == 0; }, kShowLimit);
        }
        testsupport::nextFrame(window());
    }

    Measure& fail(Measure& m, const char* why) {
        m.why = why;
        return m;
    }

    // 20 wheel steps sent to the list, each once two frames have been swapped
    // since the one before, with the window kept drawing (a list that fits
    // does not move, and its frames are the page's own); then until it rests.
    // Null when it went well, else why not.
    const char* scroll(QQuickItem* list, Measure& m) {
        if (!list) return "no list";
        FrameWatch watch(window(), nullptr, true);
        const double startY = list->property("contentY").toDouble();
        const QPointF local(list->width() / 2, list->height() / 2);
        const QPointF global = list->mapToGlobal(local);
        const auto from = Clock::now();
        for (int step = 0; step < kWheelSteps; ++step) {
            const std::size_t swapsBefore = watch.swapCount();
            QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list, &wheel);
            if (!waitUntil([&] { return watch.swapCount() >= swapsBefore + 2; }, 30s))
                return "no frame after a wheel step";
        }
        waitUntil([&] { return !list->property("moving").toBool(); }, 5s);
        const auto times = frameTimes(watch.swaps(), from, Clock::now());
        m.scrolled = list->property("contentY").toDouble() != startY;
        if (times.empty()) return "no frames while scrolling";
        double sum = 0;
        for (double t : times) {
            sum += t;
            m.longestScrollMs = std::max(m.longestScrollMs, t);
        }
        m.frameMs = sum / static_cast<double>(times.size());
        return nullptr;
    }

    const Page& page_;
    bool keepDrawing_;
    QTemporaryDir dir_;
    std::unique_ptr<platform::toolkit::Engine> engine_;
    std::unique_ptr<app::AppComposition> composed_;
};

// An opening was left standing: the process ends without tearing App down.
bool leftStanding = false;

Measure measureOnce(const ListBackend& backend, const Page& page, bool keepDrawing) {
    try {
        auto opening = std::make_unique<Opening>(backend, page, keepDrawing);
        Measure m = opening->run();
        // A page that never showed may still be at work: it is left standing, not torn
        // down under its own feet.
        if (!m.ok) {
            (void)opening.release();
            leftStanding = true;
        }
        return m;
    } catch (const std::exception& e) {
        Measure m;
        m.why = e.what();
        return m;
    }
}

// Each opening's figures go to standard error as they come.
Measure measure(const ListBackend& backend, const Page& page, bool keepDrawing = false) {
    Measure m = measureOnce(backend, page, keepDrawing);
    if (m.ok)
        std::fprintf(stderr, "%s, %d: shown %.1f ms, scroll frames %.2f ms (longest %.1f), added %.1f MB%s\n",
                     page.label, backend.entries, m.showMs, m.frameMs, m.longestScrollMs, m.addedMb,
                     m.scrolled ? "" : ", did not move");
    else
        std::fprintf(stderr, "%s, %d: %s\n", page.label, backend.entries, m.why.c_str());
    return m;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

struct Samples {
    std::vector<double> show, frame, added;
    int still = 0;  // scrolls that left the list where it was (it fits)
    std::string why;
    void add(const Measure& m) {
        if (!m.ok) {
            why = m.why;
            return;
        }
        still += m.scrolled ? 0 : 1;
        show.push_back(m.showMs);
        frame.push_back(m.frameMs);
        added.push_back(m.addedMb);
    }
};

const char* verdict(bool ok) { return ok ? "ok" : "over"; }

int argValue(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

// Ends the run, its row marked over, once the process holds `limitMb`.
void watchMemory(double limitMb, int entries) {
    std::thread([limitMb, entries] {
        for (;;) {
            if (residentMb() > limitMb) {
                std::printf("%d notices: over: the process passed %.0f MB resident; the run ends here\n",
                            entries, limitMb);
                std::fflush(stdout);
                std::_Exit(1);
            }
            std::this_thread::sleep_for(50ms);
        }
    }).detach();
}

int runBench(int argc, char** argv) {
    const int rounds = argValue(argc, argv, "--rounds", 5);
    const int entries = argValue(argc, argv, "--entries", 5000);
    const int huge = argValue(argc, argv, "--huge", 100000);
    const int hugeLimitMb = argValue(argc, argv, "--huge-limit-mb", 2000);
    app::MotionSettings::instance().setReduceMotion(true);

    // --only WORD: the pages whose label holds it.
    std::string only;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--only") only = argv[i + 1];
    const auto wanted = [&](const Page& page) {
        return std::string(page.label).find(only) != std::string::npos;
    };

    ListBackend few(5), many(entries);
    std::printf("bench_lists: %d rounds of alternating pairs, 5 and %d entries, 420 x 860 window\n", rounds,
                entries);
    std::fflush(stdout);
    // One untimed opening of each page first: the libraries' pages, the fonts.
    for (const Page& page : kPages)
        if (wanted(page)) measure(few, page);

    constexpr std::size_t kCount = std::size(kPages);
    std::vector<Samples> small(kCount), large(kCount);
    for (int round = 0; round < rounds; ++round)
        for (std::size_t p = 0; p < kCount; ++p) {
            if (!wanted(kPages[p])) continue;
            small[p].add(measure(few, kPages[p]));
            large[p].add(measure(many, kPages[p]));
        }

    if (rounds > 0) {
        std::printf("\n%-22s | %28s | %28s | %22s | %s\n", "page (medians)", "shown ms: 5 / N, ratio",
                    "scroll frame ms: 5 / N, ratio", "added MB: 5 / N", "lists that did not move: 5 / N");
        for (std::size_t p = 0; p < kCount; ++p) {
            if (!wanted(kPages[p])) continue;
            const Samples& s = small[p];
            const Samples& l = large[p];
            if (s.show.empty() || l.show.empty()) {
                std::printf("%-22s | not measured: %s\n", kPages[p].label,
                            (s.show.empty() ? s.why : l.why).c_str());
                continue;
            }
            const double show5 = median(s.show), showN = median(l.show), frame5 = median(s.frame),
                         frameN = median(l.frame), added5 = median(s.added), addedN = median(l.added);
            const double showRatio = showN / show5, frameRatio = frameN / frame5;
            std::printf(
                "%-22s | %7.1f / %7.1f %5.2f %-4s | %7.2f / %7.2f %5.2f %-4s | %6.1f / %6.1f %-4s | %d / "
                "%d\n",
                kPages[p].label, show5, showN, showRatio, verdict(showRatio <= kShowRatioGoal), frame5,
                frameN, frameRatio, verdict(frameRatio <= kScrollRatioGoal), added5, addedN,
                verdict(addedN <= kAddedMbGoal), s.still, l.still);
        }
        std::printf(
            "goals: shown within %.1fx and scroll frames within %.1fx of the 5-entry figures, at most %.0f "
            "MB "
            "added, at %d entries\n",
            kShowRatioGoal, kScrollRatioGoal, kAddedMbGoal, entries);
    }
    std::fflush(stdout);

    if (huge > 0) {
        ListBackend hugeBackend(huge);
        watchMemory(hugeLimitMb, huge);
        const Measure m = measure(hugeBackend, kPages[0], true);
        if (!m.ok)
            std::printf("%d notices: over: %s; longest frame so far %.0f ms\n", huge, m.why.c_str(),
                        m.longestShowMs);
        else
            std::printf(
                "%d notices: shown in %.0f ms; longest frame %.1f ms while showing, %.1f ms while "
                "scrolling (mean %.2f): %s (goal: no frame over %.0f ms)\n",
                huge, m.showMs, m.longestShowMs, m.longestScrollMs, m.frameMs,
                verdict(std::max(m.longestShowMs, m.longestScrollMs) <= kHugeFrameGoalMs), kHugeFrameGoalMs);
        std::fflush(stdout);
    }
    if (!leftStanding) {
        app::resetSharedHttpClient();
        app::clearHostMappingForTests();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    int rc = 1;
    try {
        rc = runBench(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lists: %s\n", e.what());
    }
    if (leftStanding) {
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    return rc;
}
