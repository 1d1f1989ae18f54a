#pragma once
// Which packaging App runs in, as the host tells it over the core channel.
#include <QCoro/QCoroTask>
#include <string>

namespace platform::toolkit {
class BinaryMessenger;
}

namespace app {

inline constexpr const char* kCoreChannelName = "com.dravick.kestrune/core";

// The host's answer to "getDistributionChannel"; "appstore" when it answers
// none or anything but a text, fails, or has no handler.
QCoro::Task<std::string> fetchDistributionChannel(platform::toolkit::BinaryMessenger* messenger);

// True when the host answered "direct". Set once by the entry sequence before
// the app root exists; false until then.
bool directDistribution();
void setDirectDistribution(bool direct);

}  // namespace app
