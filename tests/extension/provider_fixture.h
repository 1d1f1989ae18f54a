#pragma once
// A provider on the fake system with the stand-in core: a temporary container,
// resources and user-defaults suite, fake path monitors, recorded virtual
// waits and a recorded process exit.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "extension/packet_tunnel_provider.h"
#include "platform/netext/fake_provider_system.h"
#include "platform/prefs/preference_store.h"
#include "platform/system/path_monitor/fake_path_monitor.h"

namespace sluicewaytest {

// The waits of every start: recorded and passed at once (virtual time), or held
// until cancelled when `hold` is set.
struct WaitRecord {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::int64_t> delays;
    bool hold = false;
    int parked = 0;
    std::int64_t elapsed() {
        std::lock_guard lock(mutex);
        std::int64_t sum = 0;
        for (auto d : delays) sum += d;
        return sum;
    }
};

class RecordedWaits final : public extension::AttemptWaits {
public:
    explicit RecordedWaits(std::shared_ptr<WaitRecord> record) : record_(std::move(record)) {}
    bool wait(std::chrono::milliseconds delay) override;
    void cancel() override;
    bool cancelled() const override;

private:
    std::shared_ptr<WaitRecord> record_;
    bool cancelled_ = false;  // under record_->mutex
};

// A start's answer, set once from the start task's thread.
struct StartAnswer {
    std::mutex mutex;
    bool done = false;
    std::optional<platform::netext::Error> error;
    bool isDone() {
        std::lock_guard lock(mutex);
        return done;
    }
};

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    extension::ProviderEnvironment environment();
    std::unique_ptr<extension::PacketTunnelProvider> makeProvider(extension::ProviderEnvironment env);
    std::unique_ptr<extension::PacketTunnelProvider> makeProvider() { return makeProvider(environment()); }

    // Starts and returns at once; answer() waits for the result.
    std::shared_ptr<StartAnswer> beginStart(extension::PacketTunnelProvider& provider, base::Json options);
    std::optional<platform::netext::Error> answer(const std::shared_ptr<StartAnswer>& start);
    std::optional<platform::netext::Error> start(extension::PacketTunnelProvider& provider,
                                                 base::Json options) {
        return answer(beginStart(provider, std::move(options)));
    }
    // Stops; true when the stop was answered (a hand-off stop exits instead).
    bool stop(extension::PacketTunnelProvider& provider, int reason = 1);

    // The file log so far, without time and level.
    std::vector<std::string> logTexts() const;
    bool logged(const std::string& text) const;
    std::size_t loggedCount(const std::string& fragment) const;
    bool waitLogged(const std::string& text) const;
    std::optional<std::string> status();

    void writeFile(const std::filesystem::path& path, const std::string& content);
    std::string readFile(const std::filesystem::path& path);

    QTemporaryDir dir_;
    std::filesystem::path container_, resources_;
    platform::netext::FakeProviderSystem system_;
    platform::FakePathMonitors monitors_;
    std::shared_ptr<WaitRecord> waits_ = std::make_shared<WaitRecord>();
    std::shared_ptr<platform::PreferenceStore> suite_;
    std::shared_ptr<std::atomic<int>> exitStatus_ = std::make_shared<std::atomic<int>>(-1);
    int savedStderr_ = -1;
};

// A configuration the stand-in core accepts, with optional injected faults.
std::string coreConfig(const base::Json& faults = nullptr);

}  // namespace sluicewaytest
