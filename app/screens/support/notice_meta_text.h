#pragma once
// The faint line under a notice: its date in local time as the locale writes
// dates, " · ", and the local time of day in the locale's format.
#include <string>

#include "app/api/models/support_models.h"

namespace app {

std::string noticeMetaText(const Notice& notice, const std::string& localeName);

}  // namespace app
