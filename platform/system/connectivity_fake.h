#pragma once
// A connectivity source for tests: answers what it was told.
#include "platform/system/connectivity.h"

#include <string>

namespace platform {

class FakeConnectivity : public ConnectivitySource {
public:
    explicit FakeConnectivity(std::vector<ConnectionKind> kinds = {ConnectionKind::wifi}) : kinds_(std::move(kinds)) {}

    void setConnections(std::vector<ConnectionKind> kinds) {
        kinds_ = std::move(kinds);
        failure_.clear();
    }
    // Every later query fails with this text.
    void setFailure(std::string text) { failure_ = std::move(text); }
    int queries() const { return queries_; }

    base::Result<std::vector<ConnectionKind>> currentConnections() override;

private:
    std::vector<ConnectionKind> kinds_;
    std::string failure_;
    int queries_ = 0;
};

}  // namespace platform
