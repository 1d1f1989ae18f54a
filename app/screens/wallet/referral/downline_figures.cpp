/*
 * Reads loosely typed JSON from the backend into plain counts and texts. Both counting functions
 * find the level list through one helper and number the levels by position; wrong types never
 * throw, they count as nothing or are skipped.
 */
#include "app/screens/wallet/referral/downline_figures.h"

#include <QString>

namespace app {

namespace {

// The pointer leads into the argument, so it is valid only as long as that JSON lives unchanged.
const base::Json* levelsOf(const base::Json& downline) {
    if (!downline.is_object()) return nullptr;
    auto it = downline.find("downline");
    return it != downline.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

std::map<std::int64_t, std::int64_t> downlineCountsByLevel(const base::Json& downline) {
    std::map<std::int64_t, std::int64_t> counts;
    const base::Json* levels = levelsOf(downline);
    if (!levels) return counts;
    std::int64_t level = 0;
    // A level that is no list still uses up its index, so later levels keep their numbers: lists
    // of 3 and 1 members with a null between them give {0: 3, 1: 0, 2: 1}.
    for (const base::Json& members : *levels)
        counts[level++] = members.is_array() ? static_cast<std::int64_t>(members.size()) : 0;
    return counts;
}

std::map<std::int64_t, std::int64_t> newMembersThisMonth(const base::Json& downline, base::UtcTime now) {
    std::map<std::int64_t, std::int64_t> counts;
    const base::Json* levels = levelsOf(downline);
    if (!levels) return counts;
    const auto civil = now.civil();
    // For a `now` of 17 May 14:30 UTC this is 1 May 00:00 UTC; a member created at exactly that
    // instant counts as new.
    const base::UtcTime monthStart = base::UtcTime::fromCivil(civil.year, civil.month, 1);
    std::int64_t level = 0;
    for (const base::Json& members : *levels) {
        std::int64_t count = 0;
        if (members.is_array()) {
            for (const base::Json& member : members) {
                if (!member.is_object()) continue;
                auto created = member.find("created_at");
                if (created == member.end() || !created->is_string()) continue;
                std::string text = created->get<std::string>();
                if (text.empty()) continue;
                // A time without a zone mark is thereby read as UTC, the same clock as monthStart.
                if (text.back() != 'Z') text += "Z";
                const auto when = base::parseIso8601(text);
                if (when && *when >= monthStart) ++count;
            }
        }
        counts[level++] = count;
    }
    return counts;
}

std::vector<std::string> parseShortDomains(const base::Json& value) {
    std::vector<std::string> out;
    if (!value.is_array()) return out;
    for (const base::Json& entry : value) {
        // Points at the entry itself or at its "domain" value, so both shapes share the checks
        // below without a copy.
        const base::Json* item = &entry;
        if (entry.is_object()) {
            auto it = entry.find("domain");
            if (it == entry.end()) continue;
            item = &*it;
        }
        if (!item->is_string()) continue;
        std::string text = QString::fromStdString(item->get<std::string>()).trimmed().toStdString();
        if (!text.empty()) out.push_back(std::move(text));
    }
    return out;
}

}  // namespace app
