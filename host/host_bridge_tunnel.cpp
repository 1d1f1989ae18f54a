// The tunnel start and stop of HostBridge. Until the profile set-up and the
// start road are in place the host serves neither, and App reads that as false.
#include "host/host_bridge.h"

namespace host {

void HostBridge::startVPN(std::string, platform::toolkit::MethodResult result) { result.notImplemented(); }

void HostBridge::stopVPN(platform::toolkit::MethodResult result) { result.notImplemented(); }

}  // namespace host
