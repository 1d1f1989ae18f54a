/*
 * Provides the surroundings in which the provider tests run: a temporary container and resource
 * directory, a preference store, recorded waits and an exit that only stores its status. A test
 * takes environment(), changes what it needs, passes it to makeProvider() and starts the provider
 * with beginStart(), whose result answer() waits for. What happened is then read back from the
 * relay lines of the logger that SetUp() installs.
 */
#include "tests/extension/provider_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "extension/file_logger/file_logger.h"
#include "platform/ostrel/libostrel.h"
#include "tests/support/wait.h"

namespace sluicewaytest {

namespace fs = std::filesystem;
using base::Json;

// Stands in for a real delay: it notes the length and returns at once, or with `hold` set blocks
// until cancel(). The result is false once this object is cancelled, and a wait begun after that
// is not recorded.
bool RecordedWaits::wait(std::chrono::milliseconds delay) {
    std::unique_lock lock(record_->mutex);
    if (cancelled_) return false;
    record_->delays.push_back(delay.count());
    if (record_->hold) {
        ++record_->parked;
        // One condition variable serves both sides: a test can wait on it for `parked`, and
        // cancel() wakes the parked wait through it. Hence notify_all, here and there.
        record_->changed.notify_all();
        // Only cancel() ends this wait; clearing `hold` later does not release a wait that is
        // already parked.
        record_->changed.wait(lock, [this] { return cancelled_; });
    }
    return !cancelled_;
}

void RecordedWaits::cancel() {
    std::lock_guard lock(record_->mutex);
    cancelled_ = true;
    record_->changed.notify_all();
}

bool RecordedWaits::cancelled() const {
    std::lock_guard lock(record_->mutex);
    return cancelled_;
}

std::string coreConfig(const Json& faults) {
    Json config = {{"inbounds",
                    {{{"type", "tun"},
                      {"mtu", 1400},
                      {"auto_route", true},
                      {"address", {"172.19.0.1/30", "fdfe:dcba:9876::1/126"}},
                      {"dns_server", "172.19.0.2"}}}}};
    // Null faults leave the key out altogether.
    if (!faults.is_null()) config["x_test_faults"] = faults;
    return base::dumpJson(config);
}

void ProviderTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    const fs::path root = dir_.path().toStdString();
    container_ = root / "container";
    resources_ = root / "Resources";
    fs::create_directories(container_);
    fs::create_directories(resources_ / "rules");
    auto suite = platform::PreferenceStore::open(root / "suite.sqlite");
    // The assertion leaves SetUp() on failure, so value() is only reached with an open store.
    ASSERT_TRUE(suite.ok()) << suite.error();
    suite_ = suite.value();
    OstrelResetTestState();
    extension::FileLogger::install({[c = container_] { return std::optional(c); }, "1.0", "7"});
    // The core sends standard error to the container's file; the test's own goes back after.
    savedStderr_ = ::dup(STDERR_FILENO);
}

void ProviderTest::TearDown() {
    // dup() gives -1 when it fails, and then there is nothing to put back. Otherwise the copy is
    // closed after the restore, or each test would leave one more descriptor open.
    if (savedStderr_ >= 0) {
        ::dup2(savedStderr_, STDERR_FILENO);
        ::close(savedStderr_);
    }
}

extension::ProviderEnvironment ProviderTest::environment() {
    extension::ProviderEnvironment env;
    // The callbacks capture copies of the path and the handles instead of the fixture itself.
    env.container = [c = container_] { return std::optional(c); };
    env.resourceDirectory = resources_;
    env.temporaryDirectory = dir_.path().toStdString();
    env.userDefaults = [s = suite_] { return s; };
    // Each call makes a new object on the same record: cancelling one leaves the others running,
    // while their delays collect in one list.
    env.attemptWaits = [w = waits_] { return std::make_unique<RecordedWaits>(w); };
    env.pathMonitors = monitors_.factory();
    // Storing the status lets a test check the exit without ending the test process.
    env.exitProcess = [e = exitStatus_](int status) { e->store(status); };
    return env;
}

std::unique_ptr<extension::PacketTunnelProvider> ProviderTest::makeProvider(
    extension::ProviderEnvironment env) {
    auto provider = std::make_unique<extension::PacketTunnelProvider>(std::move(env));
    // The provider is attached to the fake system before the caller gets it, so a test can start
    // it directly.
    provider->attach(&system_);
    return provider;
}

std::shared_ptr<StartAnswer> ProviderTest::beginStart(extension::PacketTunnelProvider& provider,
                                                      Json options) {
    // The answer is shared with the completion, which may therefore run after this function has
    // returned and on another thread.
    auto answer = std::make_shared<StartAnswer>();
    provider.startTunnel(std::move(options), [answer](std::optional<platform::netext::Error> error) {
        std::lock_guard lock(answer->mutex);
        answer->error = std::move(error);
        // The error is set before `done` and under the same mutex, so whoever sees `done` also
        // sees the error.
        answer->done = true;
    });
    return answer;
}

std::optional<platform::netext::Error> ProviderTest::answer(const std::shared_ptr<StartAnswer>& start) {
    // A timeout fails the test but does not end it; the empty error returned then does not mean
    // that the start succeeded.
    EXPECT_TRUE(testsupport::waitUntil([&] { return start->isDone(); }));
    std::lock_guard lock(start->mutex);
    return start->error;
}

bool ProviderTest::stop(extension::PacketTunnelProvider& provider, int reason) {
    // The flag is read directly after the call, so the result is true only when stopTunnel() ran
    // its completion before returning.
    bool answered = false;
    provider.stopTunnel(static_cast<platform::netext::StopReason>(reason), [&] { answered = true; });
    return answered;
}

std::vector<std::string> ProviderTest::logTexts() const {
    std::vector<std::string> out;
    for (const auto& line : extension::FileLogger::relaySince(0).lines) {
        // "[HH:MM:SS.mmm] [L] text"
        const auto cut = line.find("] ", line.find("] ") + 2);
        // In "[00:00:00.000] [I] text" the first "] " is at 13, the search goes on from 15 and
        // finds the second at 17, so the text starts at 19. A line without a second mark is kept
        // whole.
        out.push_back(cut == std::string::npos ? line : line.substr(cut + 2));
    }
    return out;
}

bool ProviderTest::logged(const std::string& text) const {
    for (const auto& t : logTexts())
        if (t == text) return true;
    return false;
}

// Counts the lines that contain the fragment, so two occurrences in one line count once. logged()
// in contrast compares the whole text.
std::size_t ProviderTest::loggedCount(const std::string& fragment) const {
    std::size_t n = 0;
    for (const auto& t : logTexts())
        if (t.find(fragment) != std::string::npos) ++n;
    return n;
}

bool ProviderTest::waitLogged(const std::string& text) const {
    // Each poll reads the relay afresh, so lines logged by other threads in the meantime are seen.
    return testsupport::waitUntil([&] { return logged(text); });
}

std::optional<std::string> ProviderTest::status() { return suite_->getText(extension::kStatusKey); }

void ProviderTest::writeFile(const fs::path& path, const std::string& content) {
    // Missing parent directories are made first, since opening the stream would not create them.
    // An existing file is replaced.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string ProviderTest::readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace sluicewaytest
