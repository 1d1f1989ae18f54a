#pragma once
// The process-wide discovery service: the current API base URL, the status and
// step events of discovery, the last failure of discovery or of an API call, and
// the in-memory network log. The discovery run itself and the seed pool live in
// app/api/discovery and work on this object's state.
#include <QObject>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/api/discovery_failure.h"
#include "base/async.h"
#include "base/json.h"
#include "base/timers.h"

namespace platform {
class PreferenceStore;
}

namespace app {

enum class NetworkStatus { connected, discovering, offline };
// Declared in step order: steps 1 to 7 of a run.
enum class DiscoveryStepType {
    detectingNetwork,
    checkingPermission,
    testingCloudflare,
    testingBitly,
    testingGithub,
    discoveringEndpoint,
    verifyingEndpoint,
};
enum class StepStatus { pending, inProgress, success, failed, skipped };

// Text forms: "NetworkStatus.connected", "DiscoveryStepType.testingBitly", "StepStatus.skipped".
std::string networkStatusText(NetworkStatus status);
std::string discoveryStepTypeText(DiscoveryStepType step);
std::string stepStatusText(StepStatus status);

struct DiscoveryStepState {
    DiscoveryStepType step = DiscoveryStepType::detectingNetwork;
    StepStatus status = StepStatus::pending;
    bool operator==(const DiscoveryStepState&) const = default;
};

using StepMap = std::map<DiscoveryStepType, DiscoveryStepState>;

// What discovery and the seed pool keep between the steps of a run and across runs.
struct DiscoveryState {
    bool appOpenCounted = false;
    int runCount = 0;
    bool seedWinnerIsFirstParty = false;
    std::optional<std::string> seedFileOrg, seedFileRepo, seedFileBranch, seedFilePath;
    std::optional<std::string> signpostRedirect;
    std::optional<std::string> seedFileText;
    std::map<std::string, bool> preverifiedFallbacks;
    base::Shared<void> preverifyTask;  // invalid: none
    base::TimerHandle seedPoolRefreshTimer;
    base::Shared<void> currentRun;  // the run in progress, for callers that must wait for it
};

class NetworkManager : public QObject {
    Q_OBJECT
public:
    static NetworkManager& instance();
    // Tests: forget the process-wide object; the next instance() makes a fresh one.
    static void resetInstance();

    const std::shared_ptr<platform::PreferenceStore>& preferences() const { return preferences_; }
    void setPreferences(std::shared_ptr<platform::PreferenceStore> store) { preferences_ = std::move(store); }

    const std::optional<std::string>& baseUrl() const { return baseUrl_; }
    void setBaseUrl(std::optional<std::string> url);

    bool isRunning() const { return isRunning_; }
    void setRunning(bool running) { isRunning_ = running; }
    bool hasFailed() const { return hasFailed_; }
    void setHasFailed(bool failed) { hasFailed_ = failed; }
    const std::optional<DiscoveryFailure>& lastFailure() const { return lastFailure_; }
    void setLastFailure(std::optional<DiscoveryFailure> failure) { lastFailure_ = std::move(failure); }
    void clearLastFailure() { lastFailure_.reset(); }

    // Keeps the failure as the last one and logs it.
    void recordFailure(DiscoveryFailureReason reason, const std::string& detail);

    // One line "[<local time>] <text>"; the newest 500 lines are kept.
    void logNetwork(const std::string& text);
    const std::deque<std::string>& networkLog() const { return networkLog_; }
    std::vector<std::string> networkLogView() const { return {networkLog_.begin(), networkLog_.end()}; }
    void clearNetworkLog() { networkLog_.clear(); }

    // Step events: stored first, then emitted, so a listener sees its event in the snapshot.
    void publishStep(DiscoveryStepType step, StepStatus status);
    StepMap stepSnapshot() const { return steps_; }
    void clearSteps() { steps_.clear(); }

    void emitStatus(NetworkStatus status) { emit statusChanged(status); }

    DiscoveryState& discovery() { return discovery_; }

signals:
    void baseUrlChanged();
    void statusChanged(app::NetworkStatus status);
    void stepChanged(app::DiscoveryStepState state);

protected:
    NetworkManager() = default;
    std::shared_ptr<platform::PreferenceStore> preferences_;
    std::optional<std::string> baseUrl_;
    bool isRunning_ = false;
    bool hasFailed_ = false;
    std::optional<DiscoveryFailure> lastFailure_;
    std::deque<std::string> networkLog_;
    StepMap steps_;
    DiscoveryState discovery_;
};

// The probe route's answer (GET /ed25519.pub, also the bootstrap's key check):
// HTTP 200 and {"code": 0, "message": <present>, "data": {"id": <present>,
// "key": <present>}}. The key's value is not compared with anything.
bool isProbeAnswerValid(int status, const base::Json& body);

// The network log's time stamp: local time, ISO 8601 without zone, milliseconds.
std::string networkLogTime(std::int64_t epochMs);

}  // namespace app
