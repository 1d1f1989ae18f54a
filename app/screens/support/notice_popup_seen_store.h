#pragma once
// Which notices have popped up already, per user and across launches: a list of
// notice ids (oldest first, at most 200) under
// "dravick.kestrune.v1.notice_popup_seen_ids", followed by "." and the user key
// when the user has one. When the preference store fails, a set in memory
// stands in for the life of the process.
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace app {

inline constexpr const char* kNoticePopupSeenKey = "dravick.kestrune.v1.notice_popup_seen_ids";
inline constexpr std::size_t kNoticePopupSeenLimit = 200;

// Ids in insertion order without repeats.
class SeenIds {
public:
    bool contains(const std::string& id) const;
    void add(const std::string& id);
    // Keeps only the newest `limit`.
    void trimTo(std::size_t limit);
    const std::vector<std::string>& ids() const { return ids_; }
    std::size_t size() const { return ids_.size(); }

private:
    std::vector<std::string> ids_;
};

// The signed-in user's "uuid", else "id", in text form; none when empty or
// without a user record.
std::optional<std::string> userNoticeKey(const std::optional<base::Json>& user);
std::string seenIdsKey(const std::optional<base::Json>& user);

SeenIds readSeenIds(const std::string& key);
// Trims the set to the newest 200 first.
void saveSeenIds(const std::string& key, SeenIds& seen);

// Tests: forget the in-memory stand-ins.
void resetSeenIdsFallback();

}  // namespace app
