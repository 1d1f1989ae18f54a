/*
 * Keeps the restored session values in plain members, counts the device lists it is given and
 * passes the held token to RootClient.
 */
#include "app/api/session/session_holder.h"

#include "app/api/root_client.h"

namespace app {

void BasicSessionHolder::restoreUser(base::Json user) {
    // Copied first, because the next line moves `user` away.
    restoredUser_ = user;
    currentUser_ = std::move(user);
    restoredAtLaunch_ = true;
}

void BasicSessionHolder::applySessionToken() { RootClient::instance().setBearerToken(sessionToken_); }

void BasicSessionHolder::setDeviceList(base::Json devices) {
    deviceList_ = std::move(devices);
    ++devicesPublished_;
}

}  // namespace app
