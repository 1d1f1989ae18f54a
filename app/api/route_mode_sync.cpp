/*
 * Forwards route mode changes of the settings store to the shared request core until the store is
 * destroyed.
 */
#include "app/api/route_mode_sync.h"

#include "app/api/root_client.h"
#include "app/foundation/settings_store.h"

namespace app {

void followRouteMode(SettingsStore& settings) {
    QObject::connect(&settings, &SettingsStore::routeModeChanged, &settings,
                     [](bool global) { RootClient::instance().setRouteModeGlobal(global); });
}

}  // namespace app
