#pragma once
// The process-wide discovery service: the current API base URL, the last
// failure of discovery or of an API call, and the in-memory network log.
#include "app/api/discovery_failure.h"

#include <QObject>

#include <deque>
#include <optional>
#include <string>

namespace app {

class NetworkManager : public QObject {
    Q_OBJECT
public:
    static NetworkManager& instance();
    // Tests: forget the process-wide object; the next instance() makes a fresh one.
    static void resetInstance();

    const std::optional<std::string>& baseUrl() const { return baseUrl_; }
    void setBaseUrl(std::optional<std::string> url);

    bool isRunning() const { return isRunning_; }
    bool hasFailed() const { return hasFailed_; }
    const std::optional<DiscoveryFailure>& lastFailure() const { return lastFailure_; }
    void clearLastFailure() { lastFailure_.reset(); }

    // Keeps the failure as the last one and logs it.
    void recordFailure(DiscoveryFailureReason reason, const std::string& detail);

    // The newest 500 lines of the network log.
    void logNetwork(const std::string& line);
    const std::deque<std::string>& networkLog() const { return networkLog_; }

signals:
    void baseUrlChanged();

protected:
    NetworkManager() = default;
    std::optional<std::string> baseUrl_;
    bool isRunning_ = false;
    bool hasFailed_ = false;
    std::optional<DiscoveryFailure> lastFailure_;
    std::deque<std::string> networkLog_;
};

}  // namespace app
