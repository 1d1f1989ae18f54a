#pragma once
// The request core sends the route mode along with every request (X-Route-Mode):
// it follows the settings' route mode from the store's load on.
namespace app {

class SettingsStore;

void followRouteMode(SettingsStore& settings);

}  // namespace app
