#include "platform/system/connectivity_fake.h"

namespace platform {

base::Result<std::vector<ConnectionKind>> FakeConnectivity::currentConnections() {
    ++queries_;
    if (!failure_.empty()) return base::Result<std::vector<ConnectionKind>>::failure(failure_);
    return kinds_;
}

}  // namespace platform
