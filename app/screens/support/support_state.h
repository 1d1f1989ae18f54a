#pragma once
// The notices as the screens read them: the list, how many are unread and
// whether a load is under way. All of it belongs to the signed-in user.
#include <cstdint>
#include <vector>

#include "app/api/models/support_models.h"

namespace app {

struct NoticeState {
    std::vector<Notice> notices;
    std::int64_t unreadNoticeCount = 0;
    bool noticesLoading = false;
};

}  // namespace app
