#pragma once
// Catalogue texts of the node choice and the expiry check, by meaning, in the
// language in force above a view. Apart from the settings code, whose locale
// type shares its name with the catalogue's.
#include <QObject>

#include <optional>
#include <string>

namespace app {

enum class NodeText { configurationUnavailable, startFailed, membershipExpiredNotice };

// None when no catalogue is installed above `context`.
std::optional<std::string> nodeText(const QObject* context, NodeText text);

}  // namespace app
