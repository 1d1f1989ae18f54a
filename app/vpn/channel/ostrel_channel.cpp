#include "app/vpn/channel/ostrel_channel.h"

#include "base/base64.h"
#include "base/log.h"

namespace app {

using platform::toolkit::BinaryMessenger;
using platform::toolkit::EncodableMap;
using platform::toolkit::EncodableValue;
using platform::toolkit::MethodChannel;
using platform::toolkit::MethodError;
using platform::toolkit::MethodReply;

namespace {

// Kept for the life of the process and deliberately never destroyed at exit:
// its timers and subscription must not outlive the event loop they belong to.
OstrelChannel*& current() {
    static OstrelChannel* channel = nullptr;
    return channel;
}

// The calls below take the channel handle by value, so that a call still waiting
// for the host never reaches back into an OstrelChannel that has gone.
// A start may wait for the user to allow the system extension, which the host
// gives up on after five minutes: App waits a little longer than that.
constexpr base::Millis kStartLimit{330000};

QCoro::Task<MethodReply> ask(MethodChannel channel, std::string method, EncodableValue arguments,
                             base::Millis limit = platform::toolkit::kDefaultCallLimit) {
    MethodReply reply;
    try {
        reply = co_await channel.invoke(std::move(method), std::move(arguments), limit);
    } catch (...) {
        reply = MethodReply::notImplemented();
    }
    if (reply.isError() && reply.error().code == platform::toolkit::kCallTimeoutCode)
        base::logWarning("OstrelChannel", reply.error().message);
    co_return reply;
}

QCoro::Task<bool> askBool(MethodChannel channel, std::string method,
                          EncodableValue arguments = EncodableValue(),
                          base::Millis limit = platform::toolkit::kDefaultCallLimit) {
    MethodReply reply = co_await ask(std::move(channel), std::move(method), std::move(arguments), limit);
    const bool* value = reply.isSuccess() ? reply.value().getIf<bool>() : nullptr;
    co_return value != nullptr&&* value;
}

QCoro::Task<std::optional<std::string>> askText(MethodChannel channel, std::string method) {
    EncodableValue noArguments;
    MethodReply reply = co_await ask(std::move(channel), std::move(method), std::move(noArguments));
    const std::string* value = reply.isSuccess() ? reply.value().getIf<std::string>() : nullptr;
    co_return value ? std::optional<std::string>(*value) : std::nullopt;
}

QCoro::Task<std::string> askTextOr(MethodChannel channel, std::string method, std::string fallback) {
    std::optional<std::string> value = co_await askText(std::move(channel), std::move(method));
    co_return value.value_or(std::move(fallback));
}

QCoro::Task<bool> answerFalse() { co_return false; }

}  // namespace

OstrelChannel& OstrelChannel::start(BinaryMessenger& messenger) {
    if (!current()) current() = new OstrelChannel(messenger);
    return *current();
}

OstrelChannel* OstrelChannel::instance() { return current(); }

void OstrelChannel::reset() { delete std::exchange(current(), nullptr); }

OstrelChannel::OstrelChannel(BinaryMessenger& messenger)
    : core_(&messenger, kCoreChannelName), status_(&messenger, kStatusChannelName) {
    listenForStatus(0);
}

OstrelChannel::~OstrelChannel() {
    if (current() == this) current() = nullptr;
}

QCoro::Task<TunnelStatus> OstrelChannel::getOstrelStatus() const {
    MethodChannel channel = core_;
    std::string method = "getOstrelStatus";
    std::optional<std::string> text = co_await askText(std::move(channel), std::move(method));
    co_return text ? tunnelStatusFromText(*text) : TunnelStatus::Stopped;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a task takes its arguments by value
QCoro::Task<bool> OstrelChannel::startOstrel(std::string encodedConfig) const {
    std::optional<std::string> config = base::base64Decode(encodedConfig);
    // A configuration that does not decode never reaches the host.
    if (!config || !base::isValidUtf8(*config)) return answerFalse();
    return askBool(core_, "startOstrel", EncodableMap{{"config", std::move(*config)}}, kStartLimit);
}

QCoro::Task<bool> OstrelChannel::stopOstrel() const { return askBool(core_, "stopOstrel"); }

QCoro::Task<bool> OstrelChannel::checkOstrelPermission() const {
    return askBool(core_, "checkOstrelPermission");
}

QCoro::Task<bool> OstrelChannel::requestOstrelPermission() const {
    return askBool(core_, "requestOstrelPermission");
}

QCoro::Task<std::optional<std::string>> OstrelChannel::getRuleSetDir() const {
    return askText(core_, "getRuleSetDir");
}

QCoro::Task<std::optional<std::string>> OstrelChannel::getLogFilePath() const {
    return askText(core_, "getLogFilePath");
}

QCoro::Task<bool> OstrelChannel::selectOutbound(std::string groupTag, std::string outboundTag) const {
    // This host answers not implemented, which reads as false like any other failure.
    return askBool(core_, "selectOutbound",
                   EncodableMap{{"groupTag", std::move(groupTag)}, {"outboundTag", std::move(outboundTag)}});
}

QCoro::Task<std::string> OstrelChannel::getDistributionChannel() const {
    return askTextOr(core_, "getDistributionChannel", "appstore");
}

QCoro::Task<std::string> OstrelChannel::fetchDistributionChannel() const {
    std::string answer = co_await askTextOr(core_, "getDistributionChannel", "appstore");
    co_return answer == "direct" ? answer : std::string("appstore");
}

QCoro::Task<std::optional<std::string>> OstrelChannel::cachedRuleSetDir() const {
    std::shared_ptr<RuleSetDirCache> cache = ruleSetDir_;
    MethodChannel channel = core_;
    // A copy: QCoro's return_value moves from an lvalue it is given, which would empty the cache.
    if (cache->asked) co_return std::optional<std::string>(cache->dir);
    // Calls made before the first answer each ask; the last answer to arrive is kept.
    std::optional<std::string> dir = co_await askText(channel, "getRuleSetDir");
    cache->asked = true;
    cache->dir = dir;
    co_return dir;
}

void OstrelChannel::closeStatusStream() { closed_ = true; }

void OstrelChannel::listenForStatus(int count) {
    count_ = count;
    subscription_ =
        status_.listen({}, {
                               .onEvent = [this](const EncodableValue& e) { statusEventReceived(e); },
                               .onError = [this](const MethodError& e) { statusStreamFailed(e); },
                           });
}

void OstrelChannel::statusEventReceived(const EncodableValue& event) {
    const EncodableValue* type = event.find("type");
    const std::string* typeText = type ? type->getIf<std::string>() : nullptr;
    if (!typeText || *typeText != "status") return;  // another type, or a malformed event: dropped alone
    const EncodableValue* data = event.find("data");
    const std::string* status = data ? data->getIf<std::string>() : nullptr;
    if (!status || closed_) return;
    emit statusStream(tunnelStatusFromText(*status));
}

void OstrelChannel::statusStreamFailed(const MethodError& error) {
    // An event that did not decode is not the platform's error: the stream goes on.
    if (error.code == platform::toolkit::kDecodeErrorCode) return;
    // The count is never reset, also not by good events, so a failing host costs
    // at most ten re-subscriptions in the life of the process.
    if (count_ >= kMaxResubscriptions) return;
    subscription_.cancel();
    const int next = count_ + 1;
    resubscribe_ =
        base::Timers::instance().singleShot(kResubscribeDelay, this, [this, next] { listenForStatus(next); });
}

}  // namespace app
