/*
 * Stateless helpers that shorten or translate raw account values into display text, each
 * independent of the others.
 */
#include "app/screens/account/user/account_card_texts.h"

#include <QString>
#include <vector>

namespace app {

std::string maskUserId(std::string_view id) {
    if (id.find('-') == std::string_view::npos) return std::string(id);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = id.find('-', start);
        parts.push_back(
            id.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    // "a-b-c-d-e" becomes "a-****-e", while "a-b-c" comes back whole. Parts after the fifth are
    // dropped.
    if (parts.size() < 5) return std::string(id);
    return std::string(parts[0]) + "-****-" + std::string(parts[4]);
}

std::string accountStatusText(const std::optional<base::Json>& membership, bool refreshing,
                              base::UtcTime now) {
    // A held membership is still judged during a refresh, so the word does not blank out each
    // time.
    if (!membership && refreshing) return {};
    switch (membershipStanding(membership, now)) {
        case MembershipStanding::member:
            return "Member";
        case MembershipStanding::trial:
            return "Trial";
        case MembershipStanding::expired:
            break;
    }
    return "Expired";
}

std::string registeredDateText(const std::optional<std::string>& text, std::string_view fallback) {
    const std::string chosen = text && !text->empty() ? *text : std::string(fallback);
    // Characters, not bytes: the backend's dates are ASCII, but a date text need not be.
    const QString wide = QString::fromStdString(chosen);
    // "2024-01-01T00:00:00.000Z" is cut to "2024-01-01".
    return wide.size() > 10 ? wide.left(10).toStdString() : chosen;
}

std::string avatarInitial(std::string_view name) {
    const QString wide = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (wide.isEmpty()) return "U";
    // A character outside the basic plane, such as an emoji, takes two UTF-16 units; cutting after
    // one would leave half a character.
    const qsizetype length = wide.at(0).isHighSurrogate() && wide.size() > 1 ? 2 : 1;
    return wide.left(length).toUpper().toStdString();
}

}  // namespace app
