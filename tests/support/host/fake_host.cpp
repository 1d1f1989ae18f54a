/*
 * Plays the host's side of the core and status channels from a table of responders that a test can
 * change at any time. A core call is recorded, then looked up by method name and answered by its
 * responder. The status text is shared: getOstrelStatus reads it, and the listener is sent it on
 * listening and on each change.
 */
#include "tests/support/host/fake_host.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testsupport {

using namespace platform::toolkit;

FakeHost::FakeHost(BinaryMessenger& hostEnd)
    : core_(&hostEnd, kCoreChannel), status_(&hostEnd, kStatusChannel) {
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath("working/rules"))
        throw std::runtime_error("no temporary dir");
    // Opening for writing creates the empty file, so the path App is given exists from the start.
    QFile log(QString::fromStdString(logFilePath()));
    if (!log.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create debug.log");

    answer("checkOstrelPermission", true);
    answer("requestOstrelPermission", true);
    answer("startOstrel", true);
    answer("stopOstrel", true);
    // A responder of its own rather than answer(), because the status has to be read at each call
    // and not fixed now.
    respond("getOstrelStatus", [this](const MethodCall&, const MethodResult& result) {
        result.success(currentStatus_.value_or("STOPPED"));
    });
    answer("getLogFilePath", logFilePath());
    answer("getRuleSetDir", ruleSetDir());
    answer("getDistributionChannel", "appstore");

    core_.setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
        // Recorded before the lookup, so calls that end as not implemented are counted too.
        calls_.push_back(call);
        auto it = responders_.find(call.method);
        if (it == responders_.end()) return result.notImplemented();
        auto responder = it->second;  // may replace itself
        responder(call, result);
    });
    status_.setStreamHandler({
        .onListen = [this](const EncodableValue&, EventSink sink) -> std::optional<MethodError> {
            ++listens_;
            // The sink must be stored before sendStatus(), which sends the current status through
            // it.
            sink_ = std::move(sink);
            sendStatus();
            return std::nullopt;
        },
        .onCancel = [this](const EncodableValue&) -> std::optional<MethodError> {
            ++cancels_;
            sink_ = EventSink();
            return std::nullopt;
        },
    });
}

FakeHost::~FakeHost() {
    // Both handlers capture `this`, so they are removed before the members they use are destroyed.
    core_.setMethodCallHandler({});
    status_.clearStreamHandler();
}

void FakeHost::answer(const std::string& method, EncodableValue value) {
    respond(method, [value = std::move(value)](const MethodCall&, const MethodResult& result) {
        result.success(value);
    });
}

void FakeHost::fail(const std::string& method, std::string code, std::string message,
                    EncodableValue details) {
    respond(method,
            [code = std::move(code), message = std::move(message), details = std::move(details)](
                const MethodCall&, const MethodResult& result) { result.error(code, message, details); });
}

void FakeHost::notImplemented(const std::string& method) {
    respond(method, [](const MethodCall&, const MethodResult& result) { result.notImplemented(); });
}

void FakeHost::respond(const std::string& method, Responder responder) {
    // The last setting for a method wins, over the constructor's defaults as well.
    responders_[method] = std::move(responder);
}

void FakeHost::setStatus(std::string text) {
    // Stored before it is sent, so a getOstrelStatus call prompted by the event already sees the
    // new text.
    currentStatus_ = std::move(text);
    sendStatus();
}

void FakeHost::clearStatus() { currentStatus_.reset(); }

void FakeHost::sendStatus() {
    // With no status set nothing is sent, so a listen on a fresh host stays silent while
    // getOstrelStatus still answers "STOPPED".
    if (currentStatus_) sink_.success(EncodableMap{{"type", "status"}, {"data", *currentStatus_}});
}

void FakeHost::sendStatusError(std::string code, std::string message) {
    sink_.error(std::move(code), std::move(message));
}

std::string FakeHost::containerDir() const { return dir_.path().toStdString(); }

std::string FakeHost::logFilePath() const { return containerDir() + "/debug.log"; }

std::string FakeHost::ruleSetDir() const { return containerDir() + "/working/rules"; }

void FakeHost::appendLog(std::string_view text) {
    QFile log(QString::fromStdString(logFilePath()));
    // Append mode keeps the earlier text; the bytes reach the file at the latest when `log` closes
    // on return.
    if (!log.open(QIODevice::Append)) throw std::runtime_error("cannot append to debug.log");
    log.write(text.data(), static_cast<qint64>(text.size()));
}

std::vector<MethodCall> FakeHost::callsTo(const std::string& method) const {
    // The matches are copies in arrival order, so they stay valid after clearCalls() or further
    // calls.
    std::vector<MethodCall> out;
    for (const auto& call : calls_)
        if (call.method == method) out.push_back(call);
    return out;
}

}  // namespace testsupport
