#pragma once
// The extension's system log: diagnostics that never reach its own log file.
#include <string_view>

namespace extension {

void systemLog(std::string_view line);

}  // namespace extension
