#pragma once
// The development run: the backend's host names (API and discovery services,
// from the build's addresses) lead to the development backend on loopback.
#include <string>
#include <vector>

namespace app {

std::vector<std::string> devBackendHostNames();
// Maps every name to 127.0.0.1 at `port`; nothing when port is 0.
void mapDevBackendHosts(int port);

}  // namespace app
