/*
 * Asks the host for the distribution channel's name and, separately, keeps a process-wide flag for
 * direct distribution. Fetching doesn't set the flag: the caller compares the answer and calls
 * setDirectDistribution.
 */
#include "app/foundation/distribution_channel.h"

#include "platform/toolkit/method_channel.h"

namespace app {

namespace {
bool& directFlag() {
    static bool direct = false;
    return direct;
}
}  // namespace

QCoro::Task<std::string> fetchDistributionChannel(platform::toolkit::BinaryMessenger* messenger) {
    const platform::toolkit::MethodChannel core(messenger, kCoreChannelName);
    const platform::toolkit::MethodReply reply = co_await core.invoke("getDistributionChannel");
    // Points into `reply`, so the text is copied out before the coroutine ends.
    const std::string* text = reply.isSuccess() ? reply.value().getIf<std::string>() : nullptr;
    co_return text ? *text : std::string("appstore");
}

bool directDistribution() { return directFlag(); }
void setDirectDistribution(bool direct) { directFlag() = direct; }

}  // namespace app
