/*
 * Hands each line to base::logInfo under one fixed tag.
 */
#include "extension/file_logger/system_log.h"

#include "base/log.h"

namespace extension {

void systemLog(std::string_view line) { base::logInfo("Sluiceway", line); }

}  // namespace extension
