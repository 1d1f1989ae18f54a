#pragma once
// The faint line under a notice: the app's date and time of day
// (date_text.h) of its creation, in local time.
#include <string>

#include "app/api/models/support_models.h"

namespace app {

std::string noticeMetaText(const Notice& notice, const std::string& localeName);

}  // namespace app
