#pragma once
// The page's catalogue texts in the language in force above a view. Apart from
// the settings code: the catalogue's and the settings' locale types share one name.
#include <cstdint>
#include <string>
#include <string_view>

class QObject;

namespace app {

// A message without arguments by its name; empty without a catalogue or for an unknown name.
std::string pageMessage(const QObject* context, std::string_view name);
// "Monthly Usage Limit: 1G/100G" and "2 log entries"; empty without a catalogue.
std::string monthlyUsageText(const QObject* context, std::int64_t usedGb, std::int64_t capGb);
std::string logCountText(const QObject* context, std::int64_t count);

}  // namespace app
