#pragma once
// One area's offline copy of the signed-in user's data in the preference store.
// A sign-out clears every one of them, in the order the app entry hands them to
// the API provider, so that the next account sees none of the previous one's data.
#include "platform/prefs/preference_store.h"

namespace app {

class UserCache {
public:
    virtual ~UserCache() = default;
    // Drops what belongs to the user, in memory and then in the store; the first
    // failing write stops the rest and is answered.
    virtual platform::PrefWrite clearUserCache() = 0;
};

}  // namespace app
