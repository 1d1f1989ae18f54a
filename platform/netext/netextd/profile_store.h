#pragma once
// netextd's profiles on disk: one JSON file, owner-only, replaced atomically
// at every change so that a crash leaves either the old or the new list.
#include <string>
#include <vector>

#include "platform/netext/profile.h"

namespace platform::netext {

class ProfileStore {
public:
    explicit ProfileStore(std::string path);

    // Reads the file; a missing one is an empty list. An unreadable one is kept
    // aside (".corrupt") and logged rather than overwritten by the next save.
    void load();
    const std::vector<Profile>& profiles() const { return profiles_; }
    const Profile* find(const std::string& id) const;
    // Adds (empty id: a new id is given) or replaces; false with a reason when
    // the profile is unknown or the file cannot be written.
    bool save(Profile& profile, std::string* error);
    bool remove(const std::string& id, std::string* error);

private:
    bool write(const std::vector<Profile>& profiles, std::string* error) const;
    std::string path_;
    std::vector<Profile> profiles_;
};

}  // namespace platform::netext
